// Laying user groups over a source's items: anchors, members taken from automatic groups,
// single-member markers, claims across records, and the store subscription.
#include "Sources/Composition/CompositionProducer.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Sources/Common/SourceItemList.h"
#include "Sources/Grouping/GroupsProducer.h"
#include "tests/Sources/SourcesTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vorlane {
namespace {

using namespace test_support;

std::string userToken(const std::string& id) {
    return UserGroupStore::identityToken(id);
}

UserGroupRecord group(const std::string& id, std::vector<std::string> members,
                      GroupFlavour flavour = GroupFlavour::memberStrip) {
    std::vector<ItemIdentity> identities;
    for (auto& member : members) {
        identities.push_back(ItemIdentity{std::move(member)});
    }
    return UserGroupRecord{userToken(id), "Name", std::move(identities), flavour,
                           SettingsBag::empty()};
}

platform::Task<std::vector<SourceItem>> failingMembers(NoArgs) {
    throw std::runtime_error("no members today");
    co_return std::vector<SourceItem>{};
}

class CompositionTest : public ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        producer = CompositionProducer::create("composed", source, store, oracle, registry);
    }

    std::vector<SourceItem> poll() { return finish(producer->items({})); }
    std::vector<SourceItem> membersOf(const SourceItem& item) {
        return finish(item.capabilities.invoke<std::vector<SourceItem>>("expandable"))
            .value_or(std::vector<SourceItem>{});
    }
    // An automatic group item of the given windows, as the groups producer makes it.
    SourceItem autoGroup(const std::string& token, std::vector<SourceItem> members) {
        SourceItem item = SourceItem::forTest(GroupIdentity::frameID(token), ItemIdentity{token},
                                              Placement{"primary", ItemPlacement::end()},
                                              {"app:A", "signify:minimized"});
        item.traits.insert(WindowCountTraits::trait(static_cast<std::int64_t>(members.size())));
        item.capabilities = GroupsProducer::expandableCapabilities(std::move(members));
        return item;
    }

    const SourceItem w1 = windowItem("A", 1);
    const SourceItem w2 = windowItem("A", 2, {"signify:minimized"});
    const SourceItem w3 = windowItem("B", 3);
    const SourceItem w4 = windowItem("B", 4);
    std::shared_ptr<FixedSource> source = std::make_shared<FixedSource>("inner");
    std::shared_ptr<UserGroupStore> store = std::make_shared<UserGroupStore>();
    std::shared_ptr<ExistenceOracle> oracle = std::make_shared<ExistenceOracle>(
        std::make_shared<FakeSpaceService>(), 3, std::chrono::seconds(1),
        [] { return platform::WallInstant{}; });
    std::shared_ptr<RecordingRegistry> registry = std::make_shared<RecordingRegistry>();
    std::shared_ptr<CompositionProducer> producer;
};

TEST_F(CompositionTest, WithoutUserGroupsTheItemsPassUnchanged) {
    source->setItems({w1, w2, w3});
    EXPECT_EQ(poll(), (std::vector<SourceItem>{w1, w2, w3}));
    EXPECT_EQ(producer->id(), "composed");
    EXPECT_FALSE(producer->readsOrder());
}

TEST_F(CompositionTest, AUserGroupStandsWhereItsFirstPresentMemberStood) {
    source->setItems({w1, w2, w3});
    store->save(group("X", {w3.identity.token, w1.identity.token}));
    const auto items = poll();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, "item.group." + userToken("X"));
    EXPECT_EQ(items[0].identity.token, userToken("X"));
    EXPECT_EQ(items[0].placement, (Placement{"primary", ItemPlacement::end()}));
    // Each member's application is named on the group too, so its kept launcher stays away.
    EXPECT_EQ(items[0].traits,
              (TextSet{"group:member", "group:member:container", userToken("X"),
                       "group-flavour:memberStrip", "group:holds:app:A", "group:holds:app:B"}));
    RenderAttributes look;
    look.image = ImageRef::systemSymbol("macwindow");
    EXPECT_EQ(items[0].render, RenderSpec::composed(look));
    EXPECT_EQ(items[0].capabilities.keys(), (TextSet{"expandable"}));
    EXPECT_EQ(membersOf(items[0]), (std::vector<SourceItem>{w3, w1})) << "the record's order";
    EXPECT_EQ(items[1], w2);
}

TEST_F(CompositionTest, ASingleFoundMemberStaysInPlaceWithTheGroupsMarks) {
    source->setItems({w1, w2});
    store->save(group("X", {w1.identity.token, "window:Z:9"}));
    const auto items = poll();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, w1.id);
    EXPECT_EQ(items[0].traits, (TextSet{"app:A", "group:member", userToken("X")}));
    EXPECT_EQ(items[1], w2);
    EXPECT_EQ(store->records().size(), 1u) << "the record is never changed";
}

TEST_F(CompositionTest, WhileTwoGroupsNameOneItemTheFirstRecordGetsIt) {
    source->setItems({w1, w2, w3});
    store->setRecordsOverlay(std::vector{group("X", {w2.identity.token, w3.identity.token}),
                                         group("Y", {w1.identity.token, w2.identity.token})});
    const auto items = poll();
    ASSERT_EQ(tokensOf(items), (std::vector<std::string>{w1.identity.token, userToken("X")}));
    EXPECT_TRUE(items[0].traits.contains(userToken("Y"))) << "Y keeps only W1, alone";
    EXPECT_EQ(membersOf(items[1]), (std::vector<SourceItem>{w2, w3}));
}

TEST_F(CompositionTest, MembersTakenFromAnAutomaticGroupLeaveItRestamped) {
    // Automatic group G holding W1 and W2, then W4; the user group names W2 and W4.
    source->setItems({autoGroup("group:app:A", {w1, w2}), w4});
    store->save(group("X", {w2.identity.token, w4.identity.token}));
    const auto items = poll();
    ASSERT_EQ(tokensOf(items), (std::vector<std::string>{userToken("X"), "group:app:A"}));
    EXPECT_EQ(membersOf(items[0]), (std::vector<SourceItem>{w2, w4}));
    const SourceItem& restamped = items[1];
    EXPECT_EQ(WindowCountTraits::count(restamped.traits), 1);
    EXPECT_FALSE(restamped.traits.contains("signify:minimized")) << "W1 is not minimized";
    EXPECT_EQ(membersOf(restamped), (std::vector<SourceItem>{w1}));
}

TEST_F(CompositionTest, AnAutomaticGroupThatLostEveryMemberDisappears) {
    source->setItems({w3, autoGroup("group:app:A", {w1, w2})});
    store->save(group("X", {w1.identity.token, w2.identity.token}));
    const auto items = poll();
    ASSERT_EQ(tokensOf(items), (std::vector<std::string>{w3.identity.token, userToken("X")}));
}

TEST_F(CompositionTest, AMissingWindowWhoseApplicationIsAllClaimedFindsNoStandIn) {
    source->setItems({w1, w2, w3, w4});
    store->seed({group("P", {w1.identity.token, w2.identity.token}),
                 group("Q", {w3.identity.token, "window:A:7"})});
    // P took both windows of A, so Q's missing window has no fallback: Q is W3 alone.
    const auto items = poll();
    EXPECT_EQ(tokensOf(items),
              (std::vector<std::string>{userToken("P"), w3.identity.token, w4.identity.token}));
    EXPECT_TRUE(items[1].traits.contains(userToken("Q")));
}

TEST_F(CompositionTest, AMissingWindowIsReplacedByAnotherOfItsApplication) {
    source->setItems({w3, w1, w4});
    store->save(group("X", {"window:A:9", w4.identity.token}));
    const auto items = poll();
    ASSERT_EQ(tokensOf(items), (std::vector<std::string>{w3.identity.token, userToken("X")}));
    EXPECT_EQ(membersOf(items[1]), (std::vector<SourceItem>{w1, w4}));
}

TEST_F(CompositionTest, TwoGroupsAnchoredAtTheSameItemAreEmittedInRecordOrder) {
    source->setItems({autoGroup("group:app:A", {w1, w2}), w3, w4});
    store->save(group("X", {w1.identity.token, w3.identity.token}));
    store->save(group("Y", {w2.identity.token, w4.identity.token}));
    EXPECT_EQ(tokensOf(poll()), (std::vector<std::string>{userToken("X"), userToken("Y")}));
}

TEST_F(CompositionTest, AFailingMemberListCountsAsNone) {
    SourceItem broken = w3;
    broken.capabilities.vend<NoArgs, std::vector<SourceItem>>("expandable", failingMembers);
    source->setItems({w1, broken});
    store->save(group("X", {w2.identity.token, w1.identity.token}));
    const auto items = poll();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].traits.contains("group:member")) << "W2 is nowhere: W1 alone";
    EXPECT_EQ(items[1].id, broken.id);
}

TEST_F(CompositionTest, StoreChangesSignalTheRegistryUntilDeactivated) {
    source->setItems({w1, w2});
    store->save(group("X", {w1.identity.token, w2.identity.token}));
    EXPECT_EQ(registry->signals, (std::vector<std::string>{"composed"}));

    store->setRecordsOverlay(std::vector<UserGroupRecord>{});
    EXPECT_EQ(registry->signals.size(), 1u) << "an overlay is no store change";
    store->setRecordsOverlay(std::nullopt);

    producer->deactivate();
    EXPECT_FALSE(producer->isActive());
    store->save(group("Y", {w1.identity.token, w2.identity.token}));
    EXPECT_EQ(registry->signals.size(), 1u);
    EXPECT_EQ(tokensOf(poll()), (std::vector<std::string>{userToken("Y")}));
}

TEST_F(CompositionTest, NothingIsSignalledOnceTheRegistryOrTheProducerIsGone) {
    std::weak_ptr<RecordingRegistry> weakRegistry = registry;
    registry.reset();
    store->save(group("X", {w1.identity.token, w2.identity.token}));
    EXPECT_TRUE(weakRegistry.expired());

    auto second = std::make_shared<RecordingRegistry>();
    auto other = CompositionProducer::create("other", source, store, oracle, second);
    other.reset();
    store->save(group("Y", {w1.identity.token, w2.identity.token}));
    EXPECT_TRUE(second->signals.empty());
}

TEST_F(CompositionTest, TheOrderReachesTheWrappedSource) {
    const std::vector<OrderedItem> order{OrderedItem{"a", ItemIdentity{"a"}, "primary", {}}};
    (void)finish(producer->items(order));
    ASSERT_EQ(source->orders.size(), 1u);
    EXPECT_EQ(source->orders[0], order);
}

TEST(CompositionProducerStatics, MarkerTraitsAndIdentity) {
    EXPECT_EQ(CompositionProducer::membershipMarkerTrait, "group:member");
    EXPECT_EQ(CompositionProducer::containerMarkerTrait, "group:member:container");
    EXPECT_EQ(CompositionProducer::groupIdentityTrait("ID"), "group:usergroup:ID");
}

} // namespace
} // namespace vorlane
