// The groups producer: proposals become group items (identity, traits, icon, verbs) placed before
// the items no group took.
#include "Sources/Grouping/GroupsProducer.h"

#include "Sources/Common/SourceItemList.h"
#include "Sources/Grouping/ByAppGroupingStrategy.h"
#include "tests/Sources/SourcesTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using namespace test_support;

// The bar's by-application strategy.
std::shared_ptr<ByAppGroupingStrategy> byAppStrategy(GroupFlavour flavour) {
    return std::make_shared<ByAppGroupingStrategy>("app.vorlane.groups.by-app", "app:", "primary",
                                                   flavour);
}

// Proposes fixed proposals, and records what it was asked with.
class ScriptedStrategy final : public GroupingStrategy {
public:
    explicit ScriptedStrategy(std::function<std::vector<GroupSpec>(const GroupingInput&)> answer)
        : answer_(std::move(answer)) {}
    std::string id() const override { return "scripted"; }
    std::vector<GroupSpec> propose(const GroupingInput& input) const override {
        seen.push_back(idsOf(input.items));
        return answer_(input);
    }
    mutable std::vector<std::vector<std::string>> seen;

private:
    std::function<std::vector<GroupSpec>(const GroupingInput&)> answer_;
};

GroupSpec proposal(std::string token, MemberRule members,
                   GroupFlavour flavour = GroupFlavour::singleIcon,
                   std::optional<std::string> app = std::nullopt) {
    return GroupSpec{std::move(token),
                     std::move(members),
                     flavour,
                     Placement{"primary", ItemPlacement::end()},
                     ActivateIntent::expand(),
                     TextSet{"carried"},
                     std::move(app)};
}

platform::Task<void> countActivation(int* count) {
    ++*count;
    co_return;
}

class GroupsProducerTest : public ExecutorFixture {
protected:
    std::vector<SourceItem> run(std::vector<std::shared_ptr<GroupingStrategy>> strategies,
                                std::shared_ptr<AppService> service = nullptr) {
        GroupsProducer producer("groups", upstream, std::move(strategies), std::move(service));
        return finish(producer.items({}));
    }
    std::vector<SourceItem> membersOf(const SourceItem& group) {
        auto members = finish(group.capabilities.invoke<std::vector<SourceItem>>("expandable"));
        return members.value_or(std::vector<SourceItem>{});
    }

    std::shared_ptr<FixedUpstream> upstream = std::make_shared<FixedUpstream>();
    std::shared_ptr<FakeAppService> apps = std::make_shared<FakeAppService>();
};

TEST_F(GroupsProducerTest, WithoutStrategiesOrProposalsTheUpstreamPassesUnchanged) {
    upstream->items = {windowItem("A", 1), windowItem("B", 1)};
    EXPECT_EQ(run({}), upstream->items);
    auto silent = std::make_shared<ScriptedStrategy>(
        [](const GroupingInput&) { return std::vector<GroupSpec>{}; });
    EXPECT_EQ(run({silent}), upstream->items);
}

TEST_F(GroupsProducerTest, GroupItemsComeFirstAndTheirMembersLeaveTheList) {
    const auto a = windowItem("A", 1);
    const auto b = windowItem("B", 1);
    const auto c = windowItem("C", 1);
    const auto d = windowItem("D", 1);
    upstream->items = {a, b, c, d};
    auto strategy = std::make_shared<ScriptedStrategy>([&](const GroupingInput&) {
        return std::vector{proposal("group:pair", MemberRule::partitioned({a, c}))};
    });
    const auto items = run({strategy});
    EXPECT_EQ(idsOf(items), (std::vector<std::string>{"item.group.pair", b.id, d.id}));
    EXPECT_EQ(membersOf(items[0]), (std::vector<SourceItem>{a, c}));
}

TEST_F(GroupsProducerTest, ALaterStrategySeesWhatTheEarlierLeftAndItsGroupsFollow) {
    const auto a = windowItem("A", 1);
    const auto b = windowItem("B", 1);
    const auto c = windowItem("C", 1);
    upstream->items = {a, b, c};
    auto first = std::make_shared<ScriptedStrategy>([&](const GroupingInput&) {
        return std::vector{proposal("group:first", MemberRule::partitioned({b}))};
    });
    auto second = std::make_shared<ScriptedStrategy>([&](const GroupingInput&) {
        return std::vector{proposal("group:second", MemberRule::declared({a.identity.token}))};
    });
    const auto items = run({first, second});
    EXPECT_EQ(second->seen, (std::vector<std::vector<std::string>>{{a.id, c.id}}));
    EXPECT_EQ(idsOf(items),
              (std::vector<std::string>{"item.group.first", "item.group.second", c.id}));
}

TEST_F(GroupsProducerTest, ADeclaredRuleNoLongerFindsWhatAnEarlierGroupOfTheSameStrategyTook) {
    const auto a = windowItem("A", 1);
    const auto b = windowItem("B", 1);
    const auto c = windowItem("C", 1);
    upstream->items = {a, b, c};
    auto strategy = std::make_shared<ScriptedStrategy>([&](const GroupingInput&) {
        return std::vector{
            proposal("group:first", MemberRule::partitioned({a, b})),
            proposal("group:second", MemberRule::declared({a.identity.token, c.identity.token}))};
    });
    const auto items = run({strategy});
    EXPECT_EQ(idsOf(items), (std::vector<std::string>{"item.group.first", "item.group.second"}));
    EXPECT_EQ(membersOf(items[1]), (std::vector<SourceItem>{c}));
}

TEST_F(GroupsProducerTest, GroupItemsOfTheByAppStrategy) {
    apps->icons = {{"A", "icon-A"}};
    upstream->items = {windowItem("A", 1, {"signify:minimized", "signify:fullscreen"}),
                       windowItem("B", 1), windowItem("A", 2, {"signify:minimized"}),
                       windowItem("A", 3, {"signify:minimized"})};
    const auto items = run({byAppStrategy(GroupFlavour::overlap)}, apps);
    ASSERT_EQ(items.size(), 2u);
    const SourceItem& group = items[0];
    EXPECT_EQ(group.id, "item.group.app:A");
    EXPECT_EQ(group.identity.token, "group:app:A");
    EXPECT_EQ(group.traits,
              (TextSet{"app:A", "signify:minimized", "windowcount:3", "group-flavour:overlap"}));
    EXPECT_EQ(group.capabilities.keys(), (TextSet{"expandable"}));
    RenderAttributes look;
    look.image = ImageRef::hostImage("icon-A");
    EXPECT_EQ(group.render, RenderSpec::composed(look));
    EXPECT_EQ(tokensOf(membersOf(group)),
              (std::vector<std::string>{"window:A:1", "window:A:2", "window:A:3"}));
    EXPECT_EQ(items[1].id, "item.window.window:B:1");
}

TEST_F(GroupsProducerTest, WithoutAnApplicationOrItsServiceTheGroupShowsTheWindowSymbol) {
    upstream->items = {windowItem("A", 1), windowItem("A", 2)};
    RenderAttributes symbol;
    symbol.image = ImageRef::systemSymbol("macwindow");
    const auto single = byAppStrategy(GroupFlavour::singleIcon);
    EXPECT_EQ(run({single}, nullptr)[0].render, RenderSpec::composed(symbol));
    EXPECT_EQ(run({single}, apps)[0].render, RenderSpec::composed(symbol)) << "no icon token";
    EXPECT_FALSE(run({single}, apps)[0].traits.contains("group-flavour:singleIcon"));

    auto noApp = std::make_shared<ScriptedStrategy>([](const GroupingInput& input) {
        return std::vector{proposal("space-7", MemberRule::partitioned(input.items))};
    });
    apps->icons = {{"A", "icon-A"}};
    const auto items = run({noApp}, apps);
    EXPECT_EQ(items[0].id, "item.space-7");
    EXPECT_EQ(items[0].render, RenderSpec::composed(symbol));
}

TEST_F(GroupsProducerTest, DeclaredMembersMissingFromTheItemsAreLeftOut) {
    upstream->items = {windowItem("A", 1), windowItem("B", 1)};
    auto strategy = std::make_shared<ScriptedStrategy>([](const GroupingInput&) {
        return std::vector{proposal("group:some", MemberRule::declared({"window:B:1", "nowhere"})),
                           proposal("group:none", MemberRule::declared({"nowhere"}))};
    });
    const auto items = run({strategy});
    EXPECT_EQ(idsOf(items), (std::vector<std::string>{"item.group.some", "item.group.none",
                                                      "item.window.window:A:1"}));
    EXPECT_TRUE(items[1].traits.contains("windowcount:0"));
    EXPECT_TRUE(membersOf(items[1]).empty());
    EXPECT_TRUE(items[0].traits.contains("windowcount:1"));
}

TEST_F(GroupsProducerTest, AVendedIntentGivesTheGroupAnActivateVerb) {
    int activations = 0;
    upstream->items = {windowItem("A", 1)};
    auto strategy = std::make_shared<ScriptedStrategy>([&](const GroupingInput& input) {
        GroupSpec vended = proposal("group:v", MemberRule::partitioned(input.items));
        vended.activate =
            ActivateIntent::vended([&activations] { return countActivation(&activations); });
        return std::vector{vended};
    });
    const auto items = run({strategy});
    EXPECT_EQ(items[0].capabilities.keys(), (TextSet{"activate", "expandable"}));
    ASSERT_TRUE(finish(items[0].capabilities.invoke<NoResult>("activate")).has_value());
    EXPECT_EQ(activations, 1);
}

TEST_F(GroupsProducerTest, MembersCrossTheRawFormAsJson) {
    upstream->items = {windowItem("A", 1), windowItem("A", 2)};
    const auto items = run({byAppStrategy(GroupFlavour::singleIcon)});
    const auto bytes = finish(items[0].capabilities.invokeRaw("expandable", {'{', '}'}));
    ASSERT_TRUE(bytes.has_value());
    const auto members = decodeCapabilityBytes<std::vector<SourceItem>>(*bytes);
    EXPECT_EQ(tokensOf(members), (std::vector<std::string>{"window:A:1", "window:A:2"}));
}

TEST(GroupsProducerStatics, FlavourTraitsAndTheClickBinding) {
    EXPECT_EQ(GroupsProducer::flavourTrait(GroupFlavour::singleIcon), std::nullopt);
    EXPECT_EQ(GroupsProducer::flavourTrait(GroupFlavour::overlap), "group-flavour:overlap");
    EXPECT_EQ(GroupsProducer::flavourTrait(GroupFlavour::memberStrip), "group-flavour:memberStrip");
    const auto bindings = GroupsProducer::inputBindings();
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings[0].button, PointerButton::primary);
    EXPECT_EQ(bindings[0].modifiers, ModifierSet{});
    EXPECT_EQ(bindings[0].invokes, "activate");
    EXPECT_EQ(bindings[0].appliesTo, (ItemFilter{.capabilityKeys = TextSet{"expandable"}}));
}

} // namespace
} // namespace vorlane
