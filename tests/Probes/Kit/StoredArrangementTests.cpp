// The arrangement a fixture bar starts over: written into a bar-state file beside what it holds,
// merged as the bar's own edits merge, read back by the bar's own store; and never into the
// user's own file.
#include "Probes/Kit/StoredArrangement.h"

#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/StoreDamageLedger.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace vorlane::probes {
// Named, not anonymous: the test batches gather several files into one unit.
namespace stored_arrangement_tests {

namespace fs = std::filesystem;
using vorlane::test_support::ScratchFolder;

const std::string windows = "app.vorlane.windows";
const std::string documents = "app.vorlane.documents";

// A file as an earlier run left it: a group, one placement, one membership edit and one item
// preference.
BarState earlierState() {
    UserGroupRecord group;
    group.identityToken = "group:usergroup:1";
    group.name = "Work";
    group.memberIdentities = {ItemIdentity{"window:editor:1"}};
    PresetOverride pin{ContextKey::everywhere(), windows, ItemIdentity{"app:a"},
                       Placement{"primary", ItemPlacement::pinned(2)}};
    MembershipOverrideRecord membership{
        ContextKey::everywhere(), documents, {ItemIdentity{"doc:a"}}, {ItemIdentity{"doc:x"}}};
    ItemPreferenceOverride preference;
    preference.values = {{"badge", "hidden"}};
    PresetItemPreferenceRecord item{ContextKey::everywhere(), "app.vorlane.launchers",
                                    ItemIdentity{"app:mail"}, preference};
    return BarState::make({group}, {pin}, {membership}, {}, {item});
}

BarState stored(const fs::path& file) {
    return BarStateStore(StoreDamageLedger::shared()).load(file);
}

const MembershipOverrideRecord* membershipOf(const BarState& state, const std::string& source) {
    const auto found = std::find_if(
        state.membershipOverrides.begin(), state.membershipOverrides.end(),
        [&](const MembershipOverrideRecord& record) { return record.sourceID == source; });
    return found == state.membershipOverrides.end() ? nullptr : &*found;
}

std::optional<ItemPlacement> placementOf(const BarState& state, const std::string& identity) {
    for (const auto& record : state.placementOverrides) {
        if (record.identity.token == identity) {
            return record.placement.placement;
        }
    }
    return std::nullopt;
}

TEST(StoredArrangementTest, RecordsJoinWhatTheFileHoldsAndTheStoreReadsThemBack) {
    const ScratchFolder folder{"vorlane-test-stored-arrangement"};
    const fs::path file = folder.path() / "state.json";
    ASSERT_TRUE(BarStateStore(StoreDamageLedger::shared()).persist(earlierState(), file));

    RenderOverride look;
    look.label = "Probe";
    StoredArrangement arrangement;
    arrangement.place(ItemPlacement::pinned(0), windows, ItemIdentity{"app:b"})
        .pin(ItemIdentity{"doc:b"}, documents)
        .pin(ItemIdentity{"doc:x"}, documents)
        .look(look, windows, ItemIdentity{"app:b"});
    ASSERT_TRUE(arrangement.writeInto(file));

    const BarState state = stored(file);
    EXPECT_EQ(state.groups, earlierState().groups);
    EXPECT_EQ(state.itemPreferenceOverrides, earlierState().itemPreferenceOverrides);
    EXPECT_EQ(placementOf(state, "app:a"), ItemPlacement::pinned(2));
    EXPECT_EQ(placementOf(state, "app:b"), ItemPlacement::pinned(0));
    // A pin joins the source's edit as the bar's own pin does: appended, and a hidden item shown.
    const auto* members = membershipOf(state, documents);
    ASSERT_NE(members, nullptr);
    EXPECT_EQ(members->added,
              (std::vector<ItemIdentity>{ItemIdentity{"doc:a"}, ItemIdentity{"doc:b"},
                                         ItemIdentity{"doc:x"}}));
    EXPECT_TRUE(members->removed.empty());
    ASSERT_EQ(state.renderOverrides.size(), 1u);
    EXPECT_EQ(state.renderOverrides.front().render.label, "Probe");
}

// Each membership edit against the file's edit {added: doc:a, removed: doc:x}.
TEST(StoredArrangementTest, MembershipEditsChangeTheSourcesEditAsTheBarsOwnDo) {
    struct Case {
        const char* name;
        StoredArrangement arrangement;
        std::vector<ItemIdentity> added;
        std::vector<ItemIdentity> removed;
    };
    MembershipOverride whole;
    whole.added = {ItemIdentity{"doc:c"}};
    const std::vector<Case> cases = {
        {"unpin",
         StoredArrangement{}.unpin(ItemIdentity{"doc:a"}, documents),
         {},
         {ItemIdentity{"doc:a"}, ItemIdentity{"doc:x"}}},
        {"forget a kept one",
         StoredArrangement{}.forget(ItemIdentity{"doc:a"}, documents),
         {},
         {ItemIdentity{"doc:x"}}},
        {"forget a hidden one",
         StoredArrangement{}.forget(ItemIdentity{"doc:x"}, documents),
         {ItemIdentity{"doc:a"}},
         {}},
        {"replace the edit",
         StoredArrangement{}.membership(whole, documents),
         {ItemIdentity{"doc:c"}},
         {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const ScratchFolder folder{"vorlane-test-stored-arrangement"};
        const fs::path file = folder.path() / "state.json";
        ASSERT_TRUE(BarStateStore(StoreDamageLedger::shared()).persist(earlierState(), file));
        ASSERT_TRUE(each.arrangement.writeInto(file));
        const BarState state = stored(file);
        const auto* members = membershipOf(state, documents);
        if (each.added.empty() && each.removed.empty()) {
            EXPECT_EQ(members, nullptr);
            continue;
        }
        ASSERT_NE(members, nullptr);
        EXPECT_EQ(members->added, each.added);
        auto removed = members->removed;
        std::sort(removed.begin(), removed.end(),
                  [](const ItemIdentity& a, const ItemIdentity& b) { return a.token < b.token; });
        EXPECT_EQ(removed, each.removed);
    }
}

TEST(StoredArrangementTest, NeverWritesTheUsersOwnFile) {
    const auto before = BarStateStore::testOverrideURL();
    BarStateStore::setTestOverrideURL(std::nullopt);
    const StoredArrangement arrangement = StoredArrangement{}.pin(ItemIdentity{"doc:b"}, documents);
    EXPECT_FALSE(arrangement.writeIntoStoredState());
    EXPECT_TRUE(StoredArrangement{}.writeIntoStoredState());

    const ScratchFolder folder{"vorlane-test-stored-arrangement"};
    BarStateStore::setTestOverrideURL(folder.path() / "state.json");
    EXPECT_TRUE(arrangement.writeIntoStoredState());
    const BarState state = stored(folder.path() / "state.json");
    const auto* members = membershipOf(state, documents);
    ASSERT_NE(members, nullptr);
    EXPECT_EQ(members->added, std::vector<ItemIdentity>{ItemIdentity{"doc:b"}});
    BarStateStore::setTestOverrideURL(before);
}

} // namespace stored_arrangement_tests
} // namespace vorlane::probes
