// Finding user groups' named members among plain items and automatic groups, one claim per item,
// with the same-application fallback, and restamping an automatic group.
#include "Sources/Grouping/GroupsProducer.h"

#include "Engine/Model/CapabilityKeys.h"
#include "tests/Sources/SourcesTestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using namespace test_support;
using Resolved = std::vector<GroupsProducer::ResolvedMember>;

SourceItem groupItem(const std::string& token, TextSet traits = {}) {
    return SourceItem::forTest("item." + token, ItemIdentity{token},
                               Placement{"primary", ItemPlacement::end()}, std::move(traits));
}

// Items: window W1 of A, automatic group G of A's W2 and W3.
class DeclaredMembers : public ::testing::Test {
protected:
    const SourceItem w1 = windowItem("A", 1);
    const SourceItem w2 = windowItem("A", 2);
    const SourceItem w3 = windowItem("A", 3);
    const SourceItem g = groupItem("group:app:A", {"app:A"});
    const std::vector<SourceItem> items{w1, g};
    const GroupsProducer::GroupMembers groupMembers{{"group:app:A", {w2, w3}}};

    Resolved resolve(std::vector<std::string> tokens, GroupsProducer::Claimed& claimed) const {
        return GroupsProducer::resolvedMembers(MemberRule::declared(std::move(tokens)), items,
                                               groupMembers, claimed);
    }
};

TEST_F(DeclaredMembers, AMemberTakenFromAGroupBarsTheWholeGroupLater) {
    GroupsProducer::Claimed claimed;
    EXPECT_EQ(resolve({w1.identity.token, w2.identity.token}, claimed),
              (Resolved{{w1, "window:A:1"}, {w2, "group:app:A"}}));
    EXPECT_EQ(claimed, (GroupsProducer::Claimed{"window:A:1", "window:A:2"}));
    EXPECT_TRUE(resolve({"group:app:A"}, claimed).empty());
}

TEST_F(DeclaredMembers, AGroupTakenWholeBarsItsMembersLater) {
    GroupsProducer::Claimed claimed;
    EXPECT_EQ(resolve({"group:app:A"}, claimed), (Resolved{{g, "group:app:A"}}));
    EXPECT_EQ(claimed, (GroupsProducer::Claimed{"group:app:A", "window:A:2", "window:A:3"}));
    EXPECT_TRUE(resolve({w3.identity.token}, claimed).empty());
}

TEST_F(DeclaredMembers, AMissingWindowFallsBackToTheFirstUnclaimedWindowOfItsApplication) {
    GroupsProducer::Claimed claimed{"window:A:1"};
    EXPECT_EQ(resolve({"window:A:9"}, claimed), (Resolved{{w2, "group:app:A"}}));

    GroupsProducer::Claimed fresh;
    EXPECT_EQ(resolve({"window:A:9"}, fresh), (Resolved{{w1, "window:A:1"}}));
}

TEST_F(DeclaredMembers, TokensWithoutABundleIdentifierHaveNoFallback) {
    // "window:A" has no second ":", so it names no application at all.
    GroupsProducer::Claimed claimed;
    EXPECT_TRUE(resolve({"window:A"}, claimed).empty());
    EXPECT_TRUE(resolve({"window:", "window::5", "group:space:2", "type:trash"}, claimed).empty());
    EXPECT_TRUE(claimed.empty());
}

TEST_F(DeclaredMembers, AnAbsentByApplicationGroupFallsBackLikeAWindow) {
    const std::vector<SourceItem> plain{windowItem("B", 1), windowItem("A", 4)};
    GroupsProducer::Claimed claimed;
    const auto resolved =
        GroupsProducer::resolvedMembers(MemberRule::declared({"group:app:A"}), plain, {}, claimed);
    ASSERT_EQ(resolved.size(), 1u);
    EXPECT_EQ(resolved[0].item.identity.token, "window:A:4");
}

TEST_F(DeclaredMembers, ATokenDeclaredTwiceYieldsItsMemberOnce) {
    GroupsProducer::Claimed claimed;
    EXPECT_EQ(resolve({w1.identity.token, w1.identity.token}, claimed),
              (Resolved{{w1, "window:A:1"}}));
}

TEST_F(DeclaredMembers, APartitionedRuleLeavesTheClaimsAlone) {
    GroupsProducer::Claimed claimed{"window:A:1"};
    const auto resolved = GroupsProducer::resolvedMembers(MemberRule::partitioned({w1, w2}), items,
                                                          groupMembers, claimed);
    EXPECT_EQ(resolved, (Resolved{{w1, "window:A:1"}, {w2, "window:A:2"}}));
    EXPECT_EQ(claimed, (GroupsProducer::Claimed{"window:A:1"}));
}

TEST_F(DeclaredMembers, ExpandedMembersAndTheirFallback) {
    const auto expanded = GroupsProducer::expandedMembers(items, groupMembers);
    EXPECT_EQ(expanded, (Resolved{{w1, "window:A:1"}, {w2, "group:app:A"}, {w3, "group:app:A"}}));
    EXPECT_EQ(GroupsProducer::fallbackMember("window:A:9", expanded, {"window:A:1"}, groupMembers),
              (GroupsProducer::ResolvedMember{w2, "group:app:A"}));
    EXPECT_EQ(GroupsProducer::fallbackMember("window:A:9", expanded, {"group:app:A"}, groupMembers),
              (GroupsProducer::ResolvedMember{w1, "window:A:1"}));
    EXPECT_EQ(GroupsProducer::fallbackMember("window:B:9", expanded, {}, groupMembers),
              std::nullopt);
    EXPECT_TRUE(GroupsProducer::isClaimed({g, "group:app:A"}, {"window:A:3"}, groupMembers))
        << "a group whose member is taken";
    EXPECT_FALSE(GroupsProducer::isClaimed({w1, "window:A:1"}, {"window:A:3"}, groupMembers));
}

TEST(ApplicationBundleID, WindowAndApplicationGroupTokens) {
    struct Case {
        const char* token;
        std::optional<std::string> bundleID;
    };
    const std::vector<Case> cases = {
        {"window:org.example.A:9", "org.example.A"},
        {"window:a:b:9", "a:b"},
        {"window:A", std::nullopt},
        {"window:", std::nullopt},
        {"group:app:org.example.A", "org.example.A"},
        {"group:space:2", std::nullopt},
        {"group:usergroup:X", std::nullopt},
        {"bundle:org.example.A", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GroupsProducer::applicationBundleID(c.token), c.bundleID) << c.token;
    }
}

TEST(RestampedGroupItem, TraitsFollowTheNewMembersAndOnlyExpandableRemains) {
    SourceItem group = groupItem(
        "group:app:A", {"app:A", "signify:minimized", "windowcount:5", "group-flavour:overlap"});
    group.capabilities.vend(
        CapabilityKeys::activate,
        std::function<platform::Task<void>()>([]() -> platform::Task<void> { co_return; }));
    const auto restamped = GroupsProducer::restampedGroupItem(
        group, {windowItem("A", 1, {"signify:minimized"}), windowItem("A", 2)});
    EXPECT_EQ(restamped.id, group.id);
    EXPECT_EQ(restamped.identity, group.identity);
    EXPECT_EQ(restamped.traits, (TextSet{"app:A", "windowcount:2", "group-flavour:overlap"}));
    EXPECT_EQ(restamped.capabilities.keys(), (TextSet{"expandable"}));
}

} // namespace
} // namespace vorlane
