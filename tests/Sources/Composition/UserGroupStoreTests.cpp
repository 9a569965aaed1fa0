// The user group roster: its normalising rules, seeding and dissolutions, the drag overlay,
// change announcements and the JSON form of its records.
#include "Sources/Composition/UserGroupStore.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Json/DecodingError.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vorlane {
namespace {

std::string token(const std::string& id) {
    return UserGroupStore::identityToken(id);
}

UserGroupRecord record(const std::string& id, std::vector<std::string> members,
                       std::string name = "Group") {
    std::vector<ItemIdentity> identities;
    for (auto& member : members) {
        identities.push_back(ItemIdentity{std::move(member)});
    }
    return UserGroupRecord{token(id), std::move(name), std::move(identities),
                           GroupFlavour::memberStrip, SettingsBag::empty()};
}

// Each record as its id and member tokens, for compact comparisons.
std::vector<std::pair<std::string, std::vector<std::string>>>
shape(const std::vector<UserGroupRecord>& records) {
    std::vector<std::pair<std::string, std::vector<std::string>>> result;
    for (const auto& r : records) {
        std::vector<std::string> members;
        for (const auto& m : r.memberIdentities) {
            members.push_back(m.token);
        }
        result.emplace_back(r.identityToken.substr(16), std::move(members));
    }
    return result;
}

using Shape = std::vector<std::pair<std::string, std::vector<std::string>>>;

TEST(UserGroupStore, RepeatedMembersAreDropped) {
    UserGroupStore store;
    store.save(record("G", {"A", "B", "A"}));
    EXPECT_EQ(shape(store.records()), (Shape{{"G", {"A", "B"}}}));
}

TEST(UserGroupStore, ASaveUnderTheFloorRemovesOnlyItsOwnGroupAndStillCounts) {
    UserGroupStore store;
    store.save(record("G", {"A", "B"}));
    store.save(record("H", {"C", "D"}));
    const auto before = store.changeCount();
    store.save(record("G", {"A"}));
    EXPECT_EQ(shape(store.records()), (Shape{{"H", {"C", "D"}}}));
    EXPECT_EQ(store.changeCount(), before + 1);
}

TEST(UserGroupStore, TheGroupSavedLastWinsEveryMemberItNames) {
    UserGroupStore store;
    store.save(record("G1", {"A", "B", "C"}));
    store.save(record("G2", {"D", "E"}));
    store.save(record("G2", {"C", "D", "E"}));
    EXPECT_EQ(shape(store.records()), (Shape{{"G1", {"A", "B"}}, {"G2", {"C", "D", "E"}}}));

    UserGroupStore other;
    other.save(record("G1", {"A", "B", "C"}));
    other.save(record("G2", {"D", "E"}));
    other.save(record("G3", {"B", "C"})); // G1 keeps only A and goes
    EXPECT_EQ(shape(other.records()), (Shape{{"G2", {"D", "E"}}, {"G3", {"B", "C"}}}));
}

TEST(UserGroupStore, ARenamedGroupKeepsItsPlace) {
    UserGroupStore store;
    store.save(record("G1", {"A", "B"}));
    store.save(record("G2", {"C", "D"}));
    store.save(record("G1", {"A", "B"}, "Renamed"));
    ASSERT_EQ(store.records().size(), 2u);
    EXPECT_EQ(store.records()[0].name, "Renamed");
    EXPECT_EQ(store.records()[0].identityToken, token("G1"));
}

TEST(UserGroupStore, RemovingAnUnknownTokenStillNotifiesEveryHandlerOnce) {
    UserGroupStore store;
    int first = 0;
    int second = 0;
    auto a = store.onChange([&] { ++first; });
    auto b = store.onChange([&] { ++second; });
    store.remove(token("nobody"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(store.changeCount(), 1);
}

TEST(UserGroupStore, SeedingNormalisesAndRecordsWhatDidNotSurvive) {
    UserGroupStore store;
    store.seed({record("G1", {"A", "B"}), record("G2", {"B", "C"})});
    EXPECT_EQ(shape(store.records()), (Shape{{"G2", {"B", "C"}}}));
    EXPECT_EQ(store.drainLoadDissolutions(),
              (std::vector<DissolvedUserGroup>{{token("G1"), {ItemIdentity{"A"}}}}));
    EXPECT_TRUE(store.drainLoadDissolutions().empty()) << "draining empties the list";

    store.seed({record("G1", {"A", "B"}), record("G1", {"C"})});
    EXPECT_TRUE(store.records().empty());
    EXPECT_EQ(
        store.drainLoadDissolutions(),
        (std::vector<DissolvedUserGroup>{{token("G1"), {ItemIdentity{"A"}, ItemIdentity{"B"}}},
                                         {token("G1"), {ItemIdentity{"C"}}}}));

    store.seed({record("G1", {"A", "B"}), record("G2", {"C", "D"})});
    EXPECT_TRUE(store.drainLoadDissolutions().empty());
}

TEST(UserGroupStore, SeededRecordsWithoutAUserGroupTokenAreDropped) {
    // A record under a window's identity would stand in for that window on the bar.
    UserGroupStore store;
    UserGroupRecord impostor = record("X", {"C", "D"});
    impostor.identityToken = "window:A:1";
    UserGroupRecord bare = record("Y", {"E", "F"});
    bare.identityToken = "usergroup:Y";
    store.seed({impostor, record("G", {"A", "B"}), bare});
    EXPECT_EQ(shape(store.records()), (Shape{{"G", {"A", "B"}}}));
    EXPECT_TRUE(store.drainLoadDissolutions().empty());
    EXPECT_TRUE(store.vouchesFor(ItemIdentity{token("G")}));
}

TEST(UserGroupStore, TheOverlayIsShownAsSetUntilSeeded) {
    UserGroupStore store;
    store.save(record("G", {"A", "B"}));
    const auto count = store.changeCount();
    int notified = 0;
    auto subscription = store.onChange([&] { ++notified; });

    const std::vector<UserGroupRecord> overlay{record("D", {"X"}), record("D", {"X"})};
    store.setRecordsOverlay(overlay);
    EXPECT_TRUE(store.hasRecordsOverlay());
    EXPECT_EQ(store.effectiveRecords(), overlay) << "shown exactly as set, unchecked";
    EXPECT_EQ(shape(store.records()), (Shape{{"G", {"A", "B"}}}));
    EXPECT_EQ(store.changeCount(), count);
    EXPECT_EQ(notified, 0);

    store.save(record("H", {"C", "D"}));
    EXPECT_TRUE(store.hasRecordsOverlay()) << "saving leaves the overlay to whoever set it";
    store.seed({});
    EXPECT_FALSE(store.hasRecordsOverlay());
    EXPECT_TRUE(store.effectiveRecords().empty());
}

TEST(UserGroupStore, VouchesForUserGroupsOnlyWhileTheRosterHasThem) {
    UserGroupStore store;
    EXPECT_TRUE(store.vouchesFor(ItemIdentity{"window:A:1"}));
    EXPECT_FALSE(store.vouchesFor(ItemIdentity{token("G")}));
    store.setRecordsOverlay(std::vector{record("G", {"A", "B"})});
    EXPECT_FALSE(store.vouchesFor(ItemIdentity{token("G")})) << "the overlay does not count";
    store.save(record("G", {"A", "B"}));
    EXPECT_TRUE(store.vouchesFor(ItemIdentity{token("G")}));
}

TEST(UserGroupStore, ADisposedHandlerIsNoLongerCalled) {
    auto store = std::make_unique<UserGroupStore>();
    int calls = 0;
    auto subscription = store->onChange([&] { ++calls; });
    store->save(record("G", {"A", "B"}));
    subscription->dispose();
    subscription->dispose();
    store->save(record("G", {"A", "C"}));
    EXPECT_EQ(calls, 1);

    auto late = store->onChange([&] { ++calls; });
    store.reset();
    late->dispose(); // after the store is gone: nothing
}

TEST(UserGroupStore, AHandlerAddedDuringANotificationWaitsForTheNext) {
    UserGroupStore store;
    int inner = 0;
    std::shared_ptr<platform::Disposable> added;
    auto outer = store.onChange([&] {
        if (!added) {
            added = store.onChange([&] { ++inner; });
        }
    });
    store.remove(token("x"));
    EXPECT_EQ(inner, 0);
    store.remove(token("x"));
    EXPECT_EQ(inner, 1);
}

TEST(UserGroupRecord, JsonRoundTripAndStrictReading) {
    const UserGroupRecord original = record("G", {"A", "A"});
    const auto json = toJson(original);
    EXPECT_EQ(json.at("flavour"), "memberStrip");
    EXPECT_EQ(json.at("memberIdentities"),
              nlohmann::json::parse(R"([{"token":"A"},{"token":"A"}])"));
    EXPECT_EQ(decodeJson<UserGroupRecord>(platform::JsonReader(json)), original)
        << "reading keeps repeated members";

    auto withoutKnobs = json;
    withoutKnobs.erase("knobs");
    EXPECT_THROW(decodeJson<UserGroupRecord>(platform::JsonReader(withoutKnobs)),
                 platform::DecodingError);
    auto stack = json;
    stack["flavour"] = "stack";
    EXPECT_THROW(decodeJson<UserGroupRecord>(platform::JsonReader(stack)), platform::DecodingError);
    auto extra = json;
    extra["other"] = 1;
    EXPECT_EQ(decodeJson<UserGroupRecord>(platform::JsonReader(extra)), original);
}

} // namespace
} // namespace vorlane
