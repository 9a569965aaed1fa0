// The bar's side of the user's own groups: what a new group is, how renames and surfaces change a
// record, how members that leave a group are seated where it stood and pinned there, the one
// coalesced save of several pins, the groups the store dissolved while loading, and a state file
// that cannot be written.
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Storage/AtomicFile.h"
#include "Vorlane/Controller/UserGroupEditor.h"
#include "Vorlane/Wiring/ProgramFactories.h"
#include "Vorlane/Wiring/ProgramPresetCoordinator.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"
#include "tests/Vorlane/Wiring/ProgramPresetHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vorlane {
namespace {

// The override store is keyed by source as well as identity, so buildBar registers its source
// under this name and pin looks placements up under it.
const std::string source = "test.source";
const std::string group = "group:usergroup:G";

ItemIdentity id(const std::string& token) {
    return ItemIdentity{token};
}

// Keeps the order given, which matters because the tests compare member lists and drawn orders
// element by element.
std::vector<ItemIdentity> ids(std::initializer_list<const char*> tokens) {
    std::vector<ItemIdentity> identities;
    for (const auto* token : tokens) {
        identities.push_back(ItemIdentity{token});
    }
    return identities;
}

// Results are read from three places: the group store, the placement overrides and the trace of
// calls. Since buildBar is what calls build(), each test runs it before touching the controller,
// the store or the preset.
class UserGroups : public test_support::ControllerHarness {
protected:
    // A bar whose one source gives the items of `bar` (tokens), resolved once, with the views of
    // `bar` in the primary section.
    void buildBar(const std::vector<ItemIdentity>& onBar, std::vector<ItemIdentity> extra = {}) {
        build();
        std::vector<SourceItem> items;
        // Items of `extra` are resolved but get no place on the bar. They play the members hidden
        // inside a group, whose source must be known before they can be pinned.
        const std::vector<ItemIdentity>* lists[] = {&onBar, &extra};
        for (const auto* list : lists) {
            for (const auto& identity : *list) {
                items.push_back(SourceItem::forTest("item." + identity.token, identity,
                                                    Placement{"primary", ItemPlacement::end()},
                                                    {}));
            }
        }
        sourceToken = resolution()->sources().registerSource(
            std::make_shared<test_support::FixedSource>(source, items));
        (void)finish(resolution()->resolve());
        // The order of `onBar` becomes the drawn order, and the ordinals the tests expect are
        // counted from it, starting at 0.
        for (const auto& identity : onBar) {
            render->places.push_back(BarItemPlace{identity, "primary"});
        }
    }
    // Goes straight to the store instead of through the editor, so it leaves no
    // preset.persistState in the trace. Tests that count that event after a rename or a surface
    // change depend on this.
    void saveGroup(const std::vector<ItemIdentity>& members, SettingsBag knobs = {}) {
        userGroups->save(
            UserGroupRecord{group, "Work", members, GroupFlavour::memberStrip, std::move(knobs)});
    }
    // Answers nothing both when the token has no override under the test source and when its
    // override is of another kind than a pin.
    std::optional<std::int64_t> pin(const std::string& token) const {
        const auto placement = resolution()->overrides().placement(source, id(token), ContextKey{});
        const auto* pinned = placement ? placement->as<ItemPlacement::Pinned>() : nullptr;
        return pinned ? std::optional(pinned->ordinal) : std::nullopt;
    }
    // Gathers the pins of all sources but keys them by token alone, so if two sources pinned the
    // same token only the later entry would show. Overrides that are not pins are passed over.
    std::map<std::string, std::int64_t> pins() const {
        std::map<std::string, std::int64_t> result;
        for (const auto& entry : resolution()->overrides().portableEntries()) {
            if (const auto* pinned = entry.placement.as<ItemPlacement::Pinned>()) {
                result[entry.identity.token] = pinned->ordinal;
            }
        }
        return result;
    }

    // Stored in the fixture so that the registration's token lives as long as the test and not
    // just until buildBar returns.
    std::shared_ptr<platform::Disposable> sourceToken;
};

TEST_F(UserGroups, ANewGroupIsANewGroupStripUnderAFreshUpperCaseToken) {
    buildBar({});
    controller->userGroupEditor()->createUserGroup(ids({"window:a:1", "window:b:2"}));
    controller->userGroupEditor()->createUserGroup(ids({"window:c:3", "window:d:4"}));
    // The count is asserted rather than expected because both records are indexed further down.
    const auto& records = userGroups->records();
    ASSERT_EQ(records.size(), 2u);
    for (const auto& record : records) {
        const std::string prefix = "group:usergroup:";
        ASSERT_TRUE(record.identityToken.starts_with(prefix)) << record.identityToken;
        const std::string uuid = record.identityToken.substr(prefix.size());
        EXPECT_TRUE(platform::isUuidString(uuid)) << uuid;
        // The parameter is unsigned char because std::islower is undefined for negative values
        // other than EOF, which a plain char could hold.
        EXPECT_TRUE(std::none_of(uuid.begin(), uuid.end(), [](unsigned char c) {
            return std::islower(c);
        })) << uuid;
        EXPECT_EQ(record.name, "New Group");
        EXPECT_EQ(record.flavour, GroupFlavour::memberStrip);
        EXPECT_EQ(record.knobs, SettingsBag::empty());
    }
    EXPECT_NE(records[0].identityToken, records[1].identityToken);
    // Records stay in the order of creation, and members in the order they were passed in.
    EXPECT_EQ(records[1].memberIdentities, ids({"window:c:3", "window:d:4"}));
    // The order inside each pair matters as much as the count: two creations must give prune,
    // write, prune, write, and not two prunes followed by two writes.
    EXPECT_EQ(traceOf({"settings.pruneUndoStack", "preset.persistState"}),
              (std::vector<std::string>{"settings.pruneUndoStack", "preset.persistState",
                                        "settings.pruneUndoStack", "preset.persistState"}))
        << "each creation schedules the settle, then writes the state";
    EXPECT_TRUE(pins().empty()) << "creating a group pins nothing";
}

TEST_F(UserGroups, RenamingAGroupKeepsEverythingElseAndAMissingOneIsLeftAlone) {
    buildBar({});
    SettingsBag knobs;
    // A knob unrelated to names is stored so that a rename that rebuilt the record from its parts
    // and lost the settings would show in the comparison below.
    knobs.values.emplace("binding.child.click", SettingsValue::text("cycle"));
    saveGroup(ids({"window:a:1", "window:b:2"}), knobs);
    // The missing group is tried first, while the trace is still empty, so the next check proves
    // that this call neither settled nor wrote anything.
    controller->userGroupEditor()->renameUserGroup("group:usergroup:missing", "Nothing");
    EXPECT_TRUE(traceOf({"settings.pruneUndoStack", "preset.persistState"}).empty());

    // The surrounding spaces must come back unchanged, as the editor stores the name exactly as
    // given.
    controller->userGroupEditor()->renameUserGroup(group, "  Play ");
    // Comparing the whole record checks in one step that members, flavour and knobs survive the
    // rename.
    EXPECT_EQ(controller->userGroupEditor()->userGroup(group),
              (UserGroupRecord{group, "  Play ", ids({"window:a:1", "window:b:2"}),
                               GroupFlavour::memberStrip, knobs}));
    EXPECT_EQ(traceOf({"preset.persistState"}).size(), 1u);
    EXPECT_EQ(controller->userGroupEditor()->userGroup("group:usergroup:missing"), std::nullopt);
}

// One call of setUserGroupSurface: `knobs` is the bag stored beforehand, `choice` the argument,
// and `expected` the complete bag afterwards. The maps hold plain text that the test body wraps in
// settings values.
struct SurfaceCase {
    // Used as the suffix of the generated test name, so it must be unique in the list and made of
    // letters and digits.
    const char* name;
    std::map<std::string, std::string> knobs;
    // None clears the stored choice, which differs from choosing "no-surface": that one is written
    // as a value.
    std::optional<std::string> choice;
    std::map<std::string, std::string> expected;
};

class GroupSurface : public UserGroups, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(GroupSurface, WritesTheChoiceAndSeedsTheSolidColourOnlyWhenThereIsNone) {
    buildBar({});
    SettingsBag knobs;
    for (const auto& [key, value] : GetParam().knobs) {
        knobs.values.emplace(key, SettingsValue::text(value));
    }
    saveGroup(ids({"window:a:1", "window:b:2"}), knobs);
    controller->userGroupEditor()->setUserGroupSurface(group, GetParam().choice);
    SettingsBag expected;
    for (const auto& [key, value] : GetParam().expected) {
        expected.values.emplace(key, SettingsValue::text(value));
    }
    // The full bag is compared, so a key left behind or added without need fails just like a wrong
    // value.
    EXPECT_EQ(controller->userGroupEditor()->userGroup(group)->knobs, expected);
    // One write is expected even for clearingWithoutAChoice, where the bag is empty before and
    // after: for a group that exists, the editor writes whether or not anything differs.
    EXPECT_EQ(traceOf({"preset.persistState"}).size(), 1u);
}

// An empty bag with "solid" gains two keys, the choice and the default colour 0.12,0.12,0.12,1.0.
// When a colour is stored already, even under "no-surface", it stays, so the seeding depends on
// the colour key and not on the former choice. Clearing or switching the choice leaves the colour
// in place, where a later return to "solid" finds it.
INSTANTIATE_TEST_SUITE_P(
    Choices, GroupSurface,
    ::testing::Values(
        SurfaceCase{"solidWithoutColour",
                    {},
                    "solid",
                    {{"surface.choice", "solid"}, {"surface.color", "0.12,0.12,0.12,1.0"}}},
        SurfaceCase{"solidKeepsAChangedColour",
                    {{"surface.choice", "no-surface"}, {"surface.color", "1.0,0.0,0.0,1.0"}},
                    "solid",
                    {{"surface.choice", "solid"}, {"surface.color", "1.0,0.0,0.0,1.0"}}},
        SurfaceCase{"anotherChoiceKeepsTheColour",
                    {{"surface.choice", "solid"}, {"surface.color", "0.5,0.5,0.5,1.0"}},
                    "no-surface",
                    {{"surface.choice", "no-surface"}, {"surface.color", "0.5,0.5,0.5,1.0"}}},
        SurfaceCase{"clearingRemovesOnlyTheChoice",
                    {{"surface.choice", "solid"}, {"surface.color", "0.5,0.5,0.5,1.0"}},
                    std::nullopt,
                    {{"surface.color", "0.5,0.5,0.5,1.0"}}},
        SurfaceCase{"clearingWithoutAChoice", {}, std::nullopt, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserGroups, AMissingGroupGetsNoSurface) {
    buildBar({});
    controller->userGroupEditor()->setUserGroupSurface(group, std::string("solid"));
    // Setting a surface must not create a record as a side effect for a token the store does not
    // know.
    EXPECT_TRUE(userGroups->records().empty());
    EXPECT_TRUE(traceOf({"preset.persistState"}).empty());
}

// Where the members that leave a group are seated: a bar "a, group, d" whose group holds the
// members, one of them leaving (or the whole group dissolved), and the pins that result.
struct SeatingCase {
    const char* name;
    // The members as stored, in order. They are resolved by the source but not drawn, since the
    // group stands for them on the bar.
    std::vector<ItemIdentity> members;
    // None: the whole group is ungrouped.
    std::optional<std::string> leaving;
    // What the store still holds for the group afterwards; empty when the record is gone.
    std::vector<ItemIdentity> remaining;
    // The position in this list is the expected ordinal, so the third identity must be pinned at
    // 2.
    std::vector<ItemIdentity> pinnedOrder;
};

class Seating : public UserGroups, public ::testing::WithParamInterface<SeatingCase> {};

TEST_P(Seating, MembersLeavingAGroupAreSeatedWhereItStood) {
    const auto& c = GetParam();
    buildBar(ids({"window:a:1", "group:usergroup:G", "window:d:4"}), c.members);
    saveGroup(c.members);
    // A stale pin of a member that goes back onto the bar gives way to its seat.
    resolution()->overrides().setPlacement(ItemPlacement::pinned(7), source, id("window:y:2"),
                                           ContextKey{});

    // Leaving takes two calls: the removal changes the record and returns an exit, and settling
    // that exit seats the members. Ungrouping is one call that starts the seating itself.
    if (c.leaving) {
        const auto exit =
            controller->userGroupEditor()->removeMemberFromUserGroup(group, id(*c.leaving));
        ASSERT_TRUE(exit.has_value());
        // A group needs two members to live on. If y leaves x, y, z, then x and z remain and the
        // group survives; if y leaves x, y, the lone x is released too and nothing remains.
        const bool survives = c.remaining.size() >= 2;
        // The exit lists the identities to seat, the drawn order to seat them in, the group's
        // token and whether it survives. For a dissolved group every member is listed, not just
        // the one that was removed.
        EXPECT_EQ(*exit, (UserGroupExit{survives ? std::vector{id(*c.leaving)} : c.members,
                                        ids({"window:a:1", "group:usergroup:G", "window:d:4"}),
                                        group, survives}));
        // The removal has already written the state, so the trace is emptied to leave only what
        // the settling does.
        trace->clear();
        auto seating = controller->userGroupEditor()->settleUserGroupExit(*exit);
        executor.runUntilIdle();
        // A drained executor with the seating still unfinished would mean it waits for something
        // that never comes.
        ASSERT_TRUE(seating.isReady());
    } else {
        controller->userGroupEditor()->ungroupUserGroup(group);
        // Cleared before the executor runs: the record is removed and the state written inside the
        // call, while the first refresh and the pins happen only once the executor gets its turn.
        trace->clear();
        executor.runUntilIdle();
    }
    std::vector<ItemIdentity> members;
    // A dissolved group has no record, which leaves the list empty and so matches an empty
    // `remaining`.
    if (const auto record = controller->userGroupEditor()->userGroup(group)) {
        members = record->memberIdentities;
    }
    EXPECT_EQ(members, c.remaining);
    // For memberLeavesAGroupOfThree this gives a 0, the group 1, y 2 and d 3. The whole map is
    // compared, so the stale 7 of y must have become 2, and members that stayed inside the group
    // must have no pin.
    std::map<std::string, std::int64_t> expected;
    for (std::size_t i = 0; i < c.pinnedOrder.size(); ++i) {
        expected[c.pinnedOrder[i].token] = static_cast<std::int64_t>(i);
    }
    EXPECT_EQ(pins(), expected);
    EXPECT_EQ(traceOf({"render.refresh", "preset.persist$", "settings.pruneUndoStack"}),
              (std::vector<std::string>{"render.refresh", "settings.pruneUndoStack",
                                        "render.refresh", "preset.persist"}))
        << "a refresh, the pins with their settle, a refresh, then the coalesced save";
}

// A surviving group keeps its slot and the leaver is seated right behind it. A dissolved group's
// token drops out of the order and its members fill the slot in stored order, which pushes d from
// 2 to 3 for two members and to 4 for three.
INSTANTIATE_TEST_SUITE_P(
    Exits, Seating,
    ::testing::Values(
        SeatingCase{"memberLeavesAGroupOfThree", ids({"window:x:1", "window:y:2", "window:z:3"}),
                    "window:y:2", ids({"window:x:1", "window:z:3"}),
                    ids({"window:a:1", "group:usergroup:G", "window:y:2", "window:d:4"})},
        SeatingCase{"memberLeavesAGroupOfTwo",
                    ids({"window:x:1", "window:y:2"}),
                    "window:y:2",
                    {},
                    ids({"window:a:1", "window:x:1", "window:y:2", "window:d:4"})},
        SeatingCase{"ungroup",
                    ids({"window:x:1", "window:y:2", "window:z:3"}),
                    std::nullopt,
                    {},
                    ids({"window:a:1", "window:x:1", "window:y:2", "window:z:3", "window:d:4"})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserGroups, UngroupingDropsTheGroupsPlacementBeforeTheStateIsWritten) {
    buildBar(ids({"window:a:1", "group:usergroup:G"}), ids({"window:x:1", "window:y:2"}));
    saveGroup(ids({"window:x:1", "window:y:2"}));
    // Gives the group an override of its own at the slot it is drawn in; this is the entry that
    // has to vanish along with the record.
    resolution()->overrides().setPlacement(ItemPlacement::pinned(1), source,
                                           id("group:usergroup:G"), ContextKey{});
    controller->userGroupEditor()->ungroupUserGroup(group);
    // The executor has not run yet, so this is the write made inside the call. The placement must
    // be dropped before it, or the written state would place a group that it no longer lists.
    ASSERT_EQ(preset->writtenStates.size(), 1u);
    for (const auto& placement : preset->writtenStates.front().placementOverrides) {
        EXPECT_NE(placement.identity.token, group) << "the written state keeps the group's place";
    }
    EXPECT_TRUE(preset->writtenStates.front().groups.empty());
}

TEST_F(UserGroups, DissolvingByRemovalDropsTheGroupsPlacementBeforeTheStateIsWritten) {
    buildBar(ids({"group:usergroup:G"}), ids({"window:x:1", "window:y:2"}));
    saveGroup(ids({"window:x:1", "window:y:2"}));
    resolution()->overrides().setPlacement(ItemPlacement::pinned(0), source,
                                           id("group:usergroup:G"), ContextKey{});
    // Taking x out of x, y leaves a single member, so this removal dissolves the group.
    ASSERT_TRUE(controller->userGroupEditor()->removeMemberFromUserGroup(group, id("window:x:1")));
    ASSERT_EQ(preset->writtenStates.size(), 1u);
    // The group's override was the only one set and the returned exit is never settled, so no
    // seating pins can be in the written state and the list must be empty.
    EXPECT_TRUE(preset->writtenStates.front().placementOverrides.empty());
}

TEST_F(UserGroups, RemovingWhatIsNotAMemberChangesNothing) {
    buildBar(ids({"group:usergroup:G"}));
    saveGroup(ids({"window:x:1", "window:y:2"}));
    // The group exists but does not hold q, so there is no exit to settle.
    EXPECT_EQ(controller->userGroupEditor()->removeMemberFromUserGroup(group, id("window:q:9")),
              std::nullopt);
    // Here x is a real member of the other group, so only the unknown token can be the reason for
    // the empty answer.
    EXPECT_EQ(controller->userGroupEditor()->removeMemberFromUserGroup("group:usergroup:missing",
                                                                       id("window:x:1")),
              std::nullopt);
    EXPECT_EQ(controller->userGroupEditor()->userGroup(group)->memberIdentities,
              ids({"window:x:1", "window:y:2"}));
    EXPECT_TRUE(traceOf({"preset.persistState", "settings.pruneUndoStack"}).empty());
}

TEST_F(UserGroups, UngroupingAGroupThatIsNotDrawnRemovesItButPinsNothing) {
    // The group's token is not among the drawn items, so there is no slot in which its members
    // could be seated.
    buildBar(ids({"window:a:1"}), ids({"window:x:1", "window:y:2"}));
    saveGroup(ids({"window:x:1", "window:y:2"}));
    controller->userGroupEditor()->ungroupUserGroup(group);
    // Run to idle before looking, so that a seating that was merely queued would show up in the
    // checks below.
    executor.runUntilIdle();
    EXPECT_TRUE(userGroups->records().empty());
    EXPECT_EQ(traceOf({"preset.persistState"}).size(), 1u);
    EXPECT_TRUE(pins().empty());
    EXPECT_TRUE(traceOf({"render.refresh"}).empty());
}

TEST_F(UserGroups, DuringADragTheSeatingPinsWithoutWaitingForARefresh) {
    buildBar(ids({"group:usergroup:G", "window:a:1"}), ids({"window:x:1", "window:y:2"}));
    saveGroup(ids({"window:x:1", "window:y:2"}));
    // Set before the ungrouping, since this flag is what makes the seating skip its refreshes.
    input->dragActive = true;
    controller->userGroupEditor()->ungroupUserGroup(group);
    executor.runUntilIdle();
    EXPECT_TRUE(traceOf({"render.refresh"}).empty());
    // The bar was the group, then a. Slot 0 opens up into x and y, which take 0 and 1, and a moves
    // on to 2.
    EXPECT_EQ(pins(), (std::map<std::string, std::int64_t>{
                          {"window:x:1", 0}, {"window:y:2", 1}, {"window:a:1", 2}}));
}

TEST_F(UserGroups, SeveralSettledPinsShareOneSaveAndUnsettledPinsSaveNothing) {
    buildBar(ids({"window:a:1", "window:b:2"}));
    // The flag at the end asks for the settle. With false the overrides change, but nothing is
    // pruned and no save is scheduled.
    controller->userGroupEditor()->pinRenderedOrder(ids({"window:a:1", "window:b:2"}), false);
    executor.runUntilIdle();
    EXPECT_EQ(pins(), (std::map<std::string, std::int64_t>{{"window:a:1", 0}, {"window:b:2", 1}}));
    EXPECT_TRUE(traceOf({"preset.persist", "settings.pruneUndoStack"}).empty())
        << "pins without a settle write nothing else";

    // All three calls come before the executor runs, so their saves can merge: each call prunes
    // the undo stack, which makes three, while the save happens once.
    for (int round = 0; round < 3; ++round) {
        controller->userGroupEditor()->pinRenderedOrder(ids({"window:b:2", "window:a:1"}), true);
    }
    EXPECT_TRUE(preset->persistScheduled());
    executor.runUntilIdle();
    EXPECT_EQ(preset->persists, 1);
    EXPECT_EQ(traceOf({"settings.pruneUndoStack"}).size(), 3u);
    // The reversed order replaces the earlier ordinals instead of adding to them.
    EXPECT_EQ(pins(), (std::map<std::string, std::int64_t>{{"window:b:2", 0}, {"window:a:1", 1}}));
}

TEST_F(UserGroups, PriorSourcesNameTheSourceOfItemsTheBarNoLongerResolves) {
    buildBar(ids({"window:a:1"}));
    // Three kinds of identity: `gone` is unresolved but named in the map of prior sources, a is
    // resolved by the test source, and `unknown` has neither.
    controller->userGroupEditor()->pinRenderedOrder(
        ids({"window:gone:5", "window:a:1", "window:unknown:6"}), false,
        {{id("window:gone:5"), "earlier.source"}});
    EXPECT_EQ(
        resolution()->overrides().placement("earlier.source", id("window:gone:5"), ContextKey{}),
        ItemPlacement::pinned(0));
    // Ordinals count positions in the list across sources: `gone` took 0, so a gets 1 although it
    // is the first pin of its own source.
    EXPECT_EQ(pin("window:a:1"), 1);
    EXPECT_EQ(resolution()->overrides().portableEntries().size(), 2u)
        << "an identity no source names is skipped";
}

TEST_F(UserGroups, GroupsDissolvedAtLoadSeatTheirMembersInTheirSection) {
    buildBar(ids({"window:a:1", "window:x:1", "window:b:2"}), ids({"window:y:2"}));
    // Drawn in another section than x, so the seating in the primary section must leave y without
    // a pin.
    render->places.push_back(BarItemPlace{id("window:y:2"), "other"});
    resolution()->overrides().setPlacement(ItemPlacement::pinned(9), source, id("window:x:1"),
                                           ContextKey{});
    // A group with one member does not survive the load.
    userGroups->seed({UserGroupRecord{
        "group:usergroup:L", "Lone", ids({"window:x:1"}), GroupFlavour::memberStrip, {}}});
    controller->userGroupEditor()->settleLoadDissolutions();
    // The primary section is drawn as a, x, b, which gives 0, 1 and 2. The old 9 of x is replaced,
    // and y has no entry.
    EXPECT_EQ(pins(), (std::map<std::string, std::int64_t>{
                          {"window:a:1", 0}, {"window:x:1", 1}, {"window:b:2", 2}}));
    // The first call settled and so left events in the trace; only those of the second call may
    // count.
    trace->clear();
    controller->userGroupEditor()->settleLoadDissolutions();
    EXPECT_TRUE(traceOf({"settings.pruneUndoStack"}).empty()) << "the dissolutions settle once";
}

TEST_F(UserGroups, TheSettingsRowsCountTheMembersOnTheBar) {
    buildBar(ids({"window:a:1", "window:x:1"}));
    saveGroup(ids({"window:x:1", "window:y:2"}));
    const auto rows = controller->userGroupEditor()->userGroupSettingsRows();
    ASSERT_EQ(rows.size(), 1u);
    // Two members are stored, but only x is drawn, hence 2 and then 1.
    EXPECT_EQ(rows[0], (GroupSettingsProjection::Row{group, "Work", 2, 1}));
}

TEST_F(UserGroups, AFailedStateWriteIsLoggedWhateverTheDebugSwitchSays) {
    const char* debug = std::getenv("VORLANE_DEBUG");
    // Copied into a string because the pointer from getenv may no longer be valid once the
    // environment is changed.
    const std::optional<std::string> saved =
        debug ? std::optional<std::string>(debug) : std::nullopt;
    ::unsetenv("VORLANE_DEBUG");
    // Called after each change to the variable, here and again after it is put back, so that the
    // logging settings follow the environment.
    platform::rereadLoggingEnvironment();
    std::vector<std::string> lines;
    // The sink refers to the local `lines`, so the previous one has to be put back before the test
    // ends.
    const auto previous =
        platform::setDebugLogSink([&lines](std::string_view line) { lines.emplace_back(line); });

    buildBar({});
    saveGroup(ids({"window:x:1", "window:y:2"}));
    // The outcomes are used up in order, one for each state write: the first rename is written,
    // the second is refused.
    preset->stateWrites = {true, false};
    controller->userGroupEditor()->renameUserGroup(group, "One");
    // A successful write logs nothing, so the line found after the second rename belongs to the
    // failure.
    EXPECT_TRUE(lines.empty());
    controller->userGroupEditor()->renameUserGroup(group, "Two");
    EXPECT_EQ(lines,
              (std::vector<std::string>{"[vorlane] state persist failed, last good file kept"}));
    EXPECT_EQ(controller->userGroupEditor()->userGroup(group)->name, "Two")
        << "the store keeps the change";

    platform::setDebugLogSink(previous);
    if (saved) {
        ::setenv("VORLANE_DEBUG", saved->c_str(), 1);
    }
    platform::rereadLoggingEnvironment();
}

// The program's own preset coordinator over a bar-state store whose writes can be made to fail.
class UserGroupStateFile : public test_support::ProgramPresetHarness {
protected:
    void buildWithProgramPresets() {
        platform::AtomicWriteHooks hooks;
        // The flag is read through `this` at each write, so a test can let one write pass and
        // refuse the next without building the controller again.
        hooks.beforeRename = [this](const std::filesystem::path&) {
            if (failWrites) {
                throw std::runtime_error("the disk refused the write");
            }
        };
        buildWith(programPresetFactories(std::move(hooks)), [] {});
    }
    // A file that cannot be opened reads as an empty string, so a test has to make sure that it
    // found real content before it compares two readings.
    std::string stateText() const {
        std::ifstream in(scratch.path() / "state.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool failWrites = false;
};

TEST_F(UserGroupStateFile, AFailedWriteKeepsTheLastGoodFile) {
    std::vector<std::string> lines;
    const auto previous =
        platform::setDebugLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
    buildWithProgramPresets();
    userGroups->save(UserGroupRecord{
        group, "Work", ids({"window:x:1", "window:y:2"}), GroupFlavour::memberStrip, {}});
    controller->userGroupEditor()->renameUserGroup(group, "Written");
    // Taken after a write that went through, and checked for the new name, so the later comparison
    // cannot succeed on two empty texts.
    const std::string good = stateText();
    ASSERT_NE(good.find("Written"), std::string::npos) << good;

    failWrites = true;
    controller->userGroupEditor()->renameUserGroup(group, "Refused");
    // The text must be identical: neither cut short nor holding the refused name.
    EXPECT_EQ(stateText(), good);
    // Contains is enough here, as the real coordinator may log other lines too.
    EXPECT_THAT(lines, ::testing::Contains("[vorlane] state persist failed, last good file kept"));
    platform::setDebugLogSink(previous);
}

} // namespace
} // namespace vorlane
