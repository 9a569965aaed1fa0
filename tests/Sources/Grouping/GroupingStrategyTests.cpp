// The strategy registry, the records crossing the strategy interface, and the by-application and
// by-Space strategies' proposals.
#include "Sources/Grouping/ByAppGroupingStrategy.h"
#include "Sources/Grouping/BySpaceGroupingStrategy.h"
#include "Sources/Grouping/GroupingStrategyRegistry.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Json/DecodingError.h"
#include "tests/Sources/SourcesTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using namespace test_support;

// The bar's by-application strategy.
std::shared_ptr<ByAppGroupingStrategy> byApp(GroupFlavour flavour) {
    // The second argument is the trait prefix that marks an item's application. It returns in the
    // proposals' tokens, as in group:app:A, and the third is the section in which they are placed.
    return std::make_shared<ByAppGroupingStrategy>("app.vorlane.groups.by-app", "app:", "primary",
                                                   flavour);
}

// Gives a plain lambda a finished task to return, so the lambda need not be a coroutine itself and
// its body runs as soon as it is called.
platform::Task<void> done() {
    co_return;
}

std::vector<SourceItem> membersOf(const GroupSpec& proposal) {
    // The rule is dereferenced unchecked, so this may be used only on proposals whose members are
    // partitioned, as both strategies here produce.
    return proposal.members.as<MemberRule::Partitioned>()->items;
}

// The trait names the Space, and the identity is built from the item alone. The default placement
// can be overridden so that a test can tell which member's placement a group took.
SourceItem spaceItem(std::string id, std::string space,
                     Placement placement = {"spaces.before", ItemPlacement::index(2)}) {
    return SourceItem::forTest(id, ItemIdentity{"space-member:" + id}, std::move(placement),
                               {"space:" + space});
}

TEST(GroupingStrategyRegistry, RowsInRegistrationOrderTheEarliestWinningALookup) {
    GroupingStrategyRegistry registry;
    EXPECT_TRUE(registry.registeredRows().empty());
    EXPECT_EQ(registry.strategy("a"), nullptr);

    // Each factory counts its calls, which shows which of two registrations under the same
    // identifier served a lookup.
    int firstMade = 0;
    int secondMade = 0;
    auto first = registry.registerStrategy("a", "First", [&] {
        ++firstMade;
        return byApp(GroupFlavour::singleIcon);
    });
    auto second = registry.registerStrategy("a", "Second", [&] {
        ++secondMade;
        return byApp(GroupFlavour::overlap);
    });
    // A repeated identifier is not rejected and does not replace the earlier one: both rows are
    // listed, and only lookups prefer the first.
    EXPECT_EQ(registry.registeredRows(),
              (std::vector<GroupingStrategyRow>{{"a", "First"}, {"a", "Second"}}));
    EXPECT_NE(registry.strategy("a"), nullptr);
    EXPECT_NE(registry.strategy("a"), nullptr);
    EXPECT_EQ(firstMade, 2) << "every lookup makes a new strategy";
    EXPECT_EQ(secondMade, 0);

    // The second call must do nothing. Were disposal to go by identifier, it would remove the
    // other registration of "a", and the lookup below would find nothing.
    first->dispose();
    first->dispose();
    // With the first registration gone the lookup falls through to the second, whose factory now
    // runs for the first time.
    EXPECT_NE(registry.strategy("a"), nullptr);
    EXPECT_EQ(secondMade, 1);
    EXPECT_TRUE(registry.isRegistered("a"));
    second->dispose();
    EXPECT_FALSE(registry.isRegistered("a"));
}

TEST(GroupingStrategyRegistry, DisposingOneKeepsTheOthersInPlace) {
    GroupingStrategyRegistry registry;
    const auto make = [] { return byApp(GroupFlavour::overlap); };
    auto a = registry.registerStrategy("A", "A", make);
    auto b = registry.registerStrategy("B", "B", make);
    auto c = registry.registerStrategy("C", "C", make);
    // Removing the middle one of three shows that the neighbours keep both their registration and
    // their order.
    b->dispose();
    EXPECT_EQ(registry.registeredRows(),
              (std::vector<GroupingStrategyRow>{{"A", "A"}, {"C", "C"}}));
    auto d = registry.registerStrategy("B", "again", make);
    b->dispose(); // the old token stays spent: it cannot reach the new registration
    EXPECT_TRUE(registry.isRegistered("B"));
}

TEST(GroupingStrategyRegistry, ATokenOutlivingTheRegistryDoesNothing) {
    // Declared outside the inner block so that the token is still held when the registry is
    // destroyed at the end of that block.
    std::shared_ptr<platform::Disposable> token;
    {
        GroupingStrategyRegistry registry;
        token = registry.registerStrategy("a", "A", [] { return byApp(GroupFlavour::overlap); });
    }
    token->dispose();
}

TEST(GroupFlavour, WrittenAsItsBareTextAndReadStrictly) {
    EXPECT_EQ(toJson(GroupFlavour::overlap), nlohmann::json("overlap"));
    const auto good = nlohmann::json("memberStrip");
    EXPECT_EQ(decodeJson<GroupFlavour>(platform::JsonReader(good)), GroupFlavour::memberStrip);
    // Unknown text is treated differently by the two readers: decoding throws a data-corrupted
    // error, while parsing returns no value.
    const auto bad = nlohmann::json("stack");
    try {
        (void)decodeJson<GroupFlavour>(platform::JsonReader(bad));
        FAIL() << "read an unknown flavour";
    } catch (const platform::DecodingError& error) {
        EXPECT_EQ(error.kind(), platform::DecodingError::Kind::dataCorrupted);
    }
    EXPECT_EQ(parseGroupFlavour("stack"), std::nullopt);
    EXPECT_EQ(allGroupFlavours().size(), 3u);
}

TEST(MemberRule, EqualityHoldsCaseOrderAndItems) {
    EXPECT_NE(MemberRule::declared({"x", "y"}), MemberRule::declared({"y", "x"}));
    EXPECT_EQ(MemberRule::declared({"x", "y"}), MemberRule::declared({"x", "y"}));
    // Both rules are empty, so the kind of rule is all that can tell them apart.
    EXPECT_NE(MemberRule::partitioned({}), MemberRule::declared({}));
    EXPECT_EQ(MemberRule::partitioned({windowItem("A", 1)}),
              MemberRule::partitioned({windowItem("A", 1)}));
    EXPECT_NE(MemberRule::partitioned({windowItem("A", 1)}),
              MemberRule::partitioned({windowItem("A", 2)}));
}

TEST(ByAppGroupingStrategy, ApplicationsWithTwoItemsOrMoreGroupInOrderOfFirstAppearance) {
    const auto strategy = byApp(GroupFlavour::singleIcon);
    EXPECT_EQ(strategy->id(), "app.vorlane.groups.by-app");
    const auto a1 = windowItem("A", 1);
    const auto b1 = windowItem("B", 1);
    const auto b2 = windowItem("B", 2);
    const auto a2 = windowItem("A", 2);
    const auto loose = SourceItem::forTest("x", ItemIdentity{"x"}, {"primary", {}}, {"other"});
    // B has its second window before A does, yet A comes first in the result because its first
    // item came earlier. C has a single window and the loose item has no application trait, so
    // neither yields a proposal.
    const auto proposals =
        strategy->propose(GroupingInput{{a1, loose, b1, b2, a2, windowItem("C", 1)}});
    ASSERT_EQ(proposals.size(), 2u);
    EXPECT_EQ(proposals[0].identityToken, "group:app:A");
    EXPECT_EQ(tokensOf(membersOf(proposals[0])),
              (std::vector<std::string>{"window:A:1", "window:A:2"}));
    EXPECT_EQ(proposals[1].identityToken, "group:app:B");
    for (const auto& proposal : proposals) {
        EXPECT_TRUE(proposal.activate.isExpand());
        EXPECT_EQ(proposal.placement, (Placement{"primary", ItemPlacement::end()}));
        // The prefix "group:app:" is ten characters long, so what remains of group:app:A is the
        // bundle identifier A.
        EXPECT_EQ(proposal.carriedTraits, (TextSet{"app:" + proposal.identityToken.substr(10)}));
        EXPECT_EQ(proposal.appBundleID, proposal.identityToken.substr(10));
        EXPECT_EQ(proposal.flavour, GroupFlavour::singleIcon);
    }
    // Two items are not enough by themselves: they must share an application. One window each of A
    // and B yields nothing.
    EXPECT_TRUE(strategy->propose(GroupingInput{{a1, b1}}).empty());
    EXPECT_TRUE(strategy->propose(GroupingInput{}).empty());
}

class BySpace : public ExecutorFixture {};

TEST_F(BySpace, EverySpaceGroupsEvenASingleItemAndTakesItsFirstMembersPlacement) {
    // The null argument is the switch callback. The section spaces.after differs from the one the
    // items use, so a group placed there would show that its first member's placement was ignored.
    const BySpaceGroupingStrategy strategy("app.vorlane.groups.by-space", "space:", "spaces.after",
                                           nullptr);
    // Index 4 differs from the default 2 that the second item of Space 1 has. The group is
    // expected at 4, which only its first member can supply.
    const auto s1a = spaceItem("s1a", "1", {"spaces.before", ItemPlacement::index(4)});
    const auto s2a = spaceItem("s2a", "2");
    const auto s1b = spaceItem("s1b", "1");
    const auto other = windowItem("A", 1);
    const auto proposals = strategy.propose(GroupingInput{{s1a, s2a, other, s1b}});
    ASSERT_EQ(proposals.size(), 2u);
    EXPECT_EQ(proposals[0].identityToken, "group:space:1");
    // Members are gathered across the whole input: s1b joins s1a although an item of Space 2 and a
    // window without a Space stand between them.
    EXPECT_EQ(idsOf(membersOf(proposals[0])), (std::vector<std::string>{"s1a", "s1b"}));
    EXPECT_EQ(proposals[0].placement, (Placement{"spaces.before", ItemPlacement::index(4)}));
    EXPECT_EQ(proposals[1].identityToken, "group:space:2");
    EXPECT_EQ(idsOf(membersOf(proposals[1])), (std::vector<std::string>{"s2a"}));
    for (const auto& proposal : proposals) {
        EXPECT_EQ(proposal.flavour, GroupFlavour::overlap);
        EXPECT_TRUE(proposal.activate.isExpand()) << "no switch action: nothing to vend";
        EXPECT_EQ(proposal.appBundleID, std::nullopt);
    }
    EXPECT_EQ(proposals[1].carriedTraits, (TextSet{"space:2"}));
}

TEST_F(BySpace, ActivatingAGroupSwitchesToItsSpaceOnce) {
    std::vector<std::string> switched;
    // The callback receives the Space's identifier without the trait prefix. It records by
    // reference, so the vector must outlive every activation.
    const BySpaceGroupingStrategy strategy(
        "app.vorlane.groups.by-space", "space:", "spaces.after",
        [&switched](std::string spaceID) -> platform::Task<void> {
            switched.push_back(std::move(spaceID));
            return done();
        });
    const auto proposals =
        strategy.propose(GroupingInput{{spaceItem("a", "7"), spaceItem("b", "7")}});
    ASSERT_EQ(proposals.size(), 1u);
    // A group that merely expands has no action to offer, so the pointer is checked before the
    // call.
    const auto* action = proposals[0].activate.action();
    ASSERT_NE(action, nullptr);
    // The returned task is held in a variable while the executor runs, so that its completion can
    // be checked afterwards.
    auto activation = (*action)();
    executor.runUntilIdle();
    ASSERT_TRUE(activation.isReady());
    // The group has two members but the switch is requested once, since activation belongs to the
    // group and not to its items.
    EXPECT_EQ(switched, (std::vector<std::string>{"7"}));
}

} // namespace
} // namespace vorlane
