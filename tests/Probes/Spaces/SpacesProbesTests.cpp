// The desktops, groups and towers checks: the tower items they judge, the draft walks they make
// over a store of their own, and how the window set check reads drawn slots.
#include "Probes/Spaces/DraftGroupProbes.h"
#include "Probes/Spaces/GroupApplyTicketRaceProbe.h"
#include "Probes/Spaces/SourcePairGateProbe.h"
#include "Probes/Spaces/TowerProbes.h"
#include "Probes/Spaces/WindowSetOrdinalProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Probes/Seam/BarReadings.h"
#include "Sources/Common/IdentityGrammar.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

// Feeds hand-built items and readings to the probes' check functions and compares the verdicts,
// often along with the exact detail text. The tower tests build a window and a member from
// fixtures, convert them with the inspection helpers and judge the result. The draft tests run
// whole walks and look at single stages of them. The window set, ticket race and source pair tests
// start from a reading that passes, then spoil copies of it to show which fields the verdict
// depends on.
const std::string files(towerFixtureBundle);

TEST(TowerItemChecks, AFullScreenWindowKeepsItsStateThroughTheTower) {
    const auto window = towerFixtureWindow("w", "w.token", "Window",
                                           TextSet{std::string(SignifyTraits::fullscreen)}, false);
    // The member has an empty trait set, so the full-screen state in the verdict can come only
    // from the window.
    const auto member = towerFixtureMember("m", "m.token", {});
    const auto verdict = TowerChecks::signifier(inspection::towerWindowItem(window, member));
    EXPECT_TRUE(verdict.passed);
    EXPECT_EQ(verdict.detail, "states=[\"fullscreen\"] traits=[\"signify:fullscreen\"]");
}

TEST(TowerItemChecks, AWindowItemTakesTheWindowsTitleAndIdentityNotTheMembers) {
    const auto window = towerFixtureWindow("w", "w.token", "Window Title", {}, false);
    auto member = towerFixtureMember("m", "m.token", {});
    // The member gets a title and token of its own. An item that took either from the member would
    // miss "Window Title" or w.token and fail.
    member.render = RenderSpec::icon(ImageRef::systemSymbol("window"), "Member Title");
    const auto verdict =
        TowerChecks::title(inspection::towerWindowItem(window, member), "Window Title", "w.token");
    EXPECT_TRUE(verdict.passed) << verdict.detail;
    // A window without a title gives an item without a label, and the check says so.
    const auto untitled = towerFixtureWindow("w", "w.token", "", {}, false);
    // The token still matches here, so the empty label alone makes the check fail.
    const auto bare = TowerChecks::title(inspection::towerWindowItem(untitled, member),
                                         "Window Title", "w.token");
    EXPECT_FALSE(bare.passed);
    EXPECT_EQ(bare.detail, "label=\"\" expected=\"Window Title\" token=w.token tokenMatches=true");
}

TEST(TowerItemChecks, AWindowlessMembersTileKeepsOnlyItsApplication) {
    // The member starts with two traits, its application and a window count of zero. The
    // conversion has to drop the count and keep the application.
    const auto member = towerFixtureMember(
        "m", "m.token", TextSet{AppTrait::make(files), WindowCountTraits::trait(0)});
    const auto tile = inspection::towerApplicationTile(member);
    const auto verdict = TowerChecks::tile(tile);
    EXPECT_TRUE(verdict.passed) << verdict.detail;
    // A tile that kept the count fails, with the two traits shown.
    auto leaky = tile;
    leaky.traits.insert(WindowCountTraits::trait(0));
    EXPECT_FALSE(TowerChecks::tile(leaky).passed);
    // Without an application there is no label to show.
    EXPECT_FALSE(
        TowerChecks::tile(inspection::towerApplicationTile(towerFixtureMember("m", "t", {})))
            .passed);
}

TEST(TowerItemChecks, MembersPassedThroughAsTheyAreCarryNoTitleOrBadge) {
    const TextSet app{AppTrait::make(files)};
    TextSet fullscreen = app;
    fullscreen.insert(std::string(SignifyTraits::fullscreen));
    // These windows go to the check unconverted. Their labels read as empty although the fixtures
    // were given "A" and "B", and the verdict fails even with keysOnWindows, vendsWindowVerbs and
    // carriesFullscreen all true.
    const std::vector<SourceItem> raw{towerFixtureWindow("a", "ta", "A", app, true),
                                      towerFixtureWindow("b", "tb", "B", fullscreen, true)};
    const auto verdict = TowerChecks::passthrough(raw, {"ta", "tb"}, {"A", "B"});
    EXPECT_FALSE(verdict.passed);
    EXPECT_EQ(verdict.detail,
              "tokens=[\"ta\", \"tb\"] labels=[\"\", \"\"] keysOnWindows=true carriesTitles=false "
              "vendsWindowVerbs=true carriesFullscreen=true badgeCounts=[0, 0]");
    // Converted one by one, as the tower's wrapper does, they pass.
    std::vector<SourceItem> converted;
    for (const auto& window : raw) {
        // One shared member serves both conversions, so the differing labels "A" and "B" can only
        // come from the windows themselves.
        converted.push_back(inspection::towerWindowItem(window, towerFixtureMember("g", "g", app)));
    }
    EXPECT_TRUE(TowerChecks::passthrough(converted, {"ta", "tb"}, {"A", "B"}).passed);
    // No members at all: empty lists, nothing carried.
    EXPECT_FALSE(TowerChecks::passthrough({}, {"ta", "tb"}, {"A", "B"}).passed);
}

TEST(DraftGroupWalks, TheTransientGroupLeavesNothingOnceDissolved) {
    const auto walk = walkTransientGroup("group:usergroup:TEST");
    EXPECT_TRUE(walk.passed) << walk.detail();
    // The assertion ends the test when the count differs, which keeps the index 3 below within
    // range.
    ASSERT_EQ(walk.stages.size(), 4u);
    // The last stage has to show the three loose items in order as well as zero groups and an
    // empty store, so a dissolve that lost an item would fail too.
    EXPECT_EQ(walk.stages[3], "frame3 order=[\"probe.transient.a\", \"probe.transient.b\", "
                              "\"probe.transient.c\"] groupsRemaining=0 "
                              "storeEmptyAfterDissolve=true");
}

TEST(DraftGroupWalks, TheDesktopsTileIsKnownByItsSourceAlone) {
    const ItemIdentity tile{"tile"};
    const ItemIdentity other{"other"};
    // Only the first item gets a source hint; the second is in the draft without one, which makes
    // it the counterexample.
    auto draft = DragDraft::seed({tile, other}, {}, {{tile, builtin::spacesSource}}, {});
    EXPECT_TRUE(isDesktopsTile(draft, tile));
    // No hint, or a source id no source has, is no desktops tile.
    EXPECT_FALSE(isDesktopsTile(draft, other));
    // The hint now exists but differs from the real source id, so the test is on the id's value
    // and not on a hint being present.
    draft.sourceHints[other] = "app.vorlane.extension.spacessource";
    EXPECT_FALSE(isDesktopsTile(draft, other));
    const auto walk = walkSpacesTileTarget();
    EXPECT_TRUE(walk.passed) << walk.detail();
    // Engagement over the desktops tile has to read nil: the tile is no target for the dragged
    // item.
    EXPECT_EQ(walk.stages[1], "engagedOverTile=nil");
}

TEST(WindowSetChecks, TheSolidSlotIsCountedLeftToRightWhateverTheLayerOrder) {
    using WindowSetChecks::DrawnSlot;
    // Each slot is a position and whether it is drawn solid. From left to right the positions are
    // 0, 50 and 100, so the solid one at 50 has index 1.
    const auto reversed = WindowSetChecks::solidOf({{100, false}, {50, true}, {0, false}});
    EXPECT_EQ(reversed.index, 1);
    EXPECT_TRUE(reversed.single);
    // With no solid slot the index is -1 and single is false.
    const auto none = WindowSetChecks::solidOf({{0, false}, {50, false}});
    EXPECT_EQ(none.index, -1);
    EXPECT_FALSE(none.single);
    // With two solid slots the index is that of the leftmost, 0, which looks like a good answer. A
    // caller has to read single as well to know that the mark is ambiguous.
    const auto two = WindowSetChecks::solidOf({{0, true}, {50, true}});
    EXPECT_EQ(two.index, 0);
    EXPECT_FALSE(two.single);
}

TEST(WindowSetChecks, TheVerdictWantsThreeSlotsAndTheMarkFollowingTheFocus) {
    // The reading holds the group, the stamped and the drawn slot counts, the solid index at each
    // step, whether the order was stable, and the final active index. The mark goes 0, 1, 2 and
    // back to 0.
    WindowSetChecks::Reading reading{"group:app:x", 3, 3, {0, 1, 2, 0}, true, 2};
    EXPECT_TRUE(WindowSetChecks::passed(reading));
    EXPECT_EQ(WindowSetChecks::detail(reading),
              "stamped slots=3 on group:app:x; drawn places=3; solidByStep=[0, 1, 2, 0] "
              "expected=[0, 1, 2, 0]; orderStableUnderFocus activeIndex=Optional(2)");
    // Here the mark stays on the first slot at each step, as it would if the focused window were
    // moved to the front of the list instead of the mark moving to the window.
    auto recency = reading;
    recency.solidByStep = {0, 0, 0, 0};
    recency.finalActiveIndex = 0;
    EXPECT_FALSE(WindowSetChecks::passed(recency));
    // Three slots are stamped but two are drawn; that fails although the steps are as expected.
    auto hidden = reading;
    hidden.drawnSlots = 2;
    EXPECT_FALSE(WindowSetChecks::passed(hidden));
    // A missing active index fails by itself and prints as nil, without the Optional(...) that
    // wraps a present one.
    auto unset = reading;
    unset.finalActiveIndex.reset();
    EXPECT_FALSE(WindowSetChecks::passed(unset));
    EXPECT_NE(WindowSetChecks::detail(unset).find("activeIndex=nil"), std::string::npos);
}

TEST(TicketRaceChecks, OnlyTheFreshMembersBothTimesPass) {
    // The values are the member count after the second pass, the count after the first pass
    // resumed, then whether the second and the first pass rendered. A pass needs the overtaken
    // first pass to have rendered nothing.
    TicketRaceChecks::Reading reading{2, 2, true, false};
    EXPECT_TRUE(TicketRaceChecks::passed(reading));
    // The given word is appended to the names of the two counts; the empty one further down leaves
    // them plain.
    EXPECT_EQ(TicketRaceChecks::detail(reading, "Stash"),
              "afterSecondPassStash=2 afterFirstPassResumedStash=2 secondPassRendered=true "
              "firstPassRendered=false");
    // The count goes from 2 to 3 once the first pass resumes, which is a late result replacing the
    // fresh members.
    auto stale = reading;
    stale.afterFirstPassResumed = 3;
    EXPECT_FALSE(TicketRaceChecks::passed(stale));
    // A default reading has no counts at all. It fails and prints nil, so a race that did not run
    // is not taken for one that went well.
    TicketRaceChecks::Reading never{};
    EXPECT_FALSE(TicketRaceChecks::passed(never));
    EXPECT_EQ(TicketRaceChecks::detail(never, ""),
              "afterSecondPass=nil afterFirstPassResumed=nil secondPassRendered=false "
              "firstPassRendered=false");
}

TEST(SourcePairGateChecks, TheDisableMustHoldUntilTheInventoryEnablesAgain) {
    // The live flags after the toggle and after the preset are not set here; they default to
    // false, as the printed line shows.
    SourcePairGateChecks::Reading reading;
    reading.disabledStatus = ActivationStatus::inactive();
    reading.statusAfterToggle = ActivationStatus::inactive();
    // No status after the preset is accepted, while an active one is refused further down.
    reading.statusAfterPreset = std::nullopt;
    reading.stillRecordedAsRow = true;
    reading.statusAfterEnable = ActivationStatus::active();
    reading.liveAfterEnable = true;
    EXPECT_TRUE(SourcePairGateChecks::passed(reading));
    EXPECT_EQ(SourcePairGateChecks::line(reading),
              "SOURCE-PAIR-GATE: disabledStatus=Optional(inactive) "
              "statusAfterToggle=Optional(inactive) liveAfterToggle=false statusAfterPreset=nil "
              "liveAfterPreset=false stillRecordedAsRow=true statusAfterEnable=Optional(active) "
              "liveAfterEnable=true");
    // The status still says inactive, yet a live source after the toggle fails the check: status
    // and liveness are judged separately.
    auto toggled = reading;
    toggled.liveAfterToggle = true;
    EXPECT_FALSE(SourcePairGateChecks::passed(toggled));
    auto presetActive = reading;
    presetActive.statusAfterPreset = ActivationStatus::active();
    EXPECT_FALSE(SourcePairGateChecks::passed(presetActive));
    // The source has to stay recorded as a row while it is disabled; losing the record fails even
    // when the later enable works.
    auto dropped = reading;
    dropped.stillRecordedAsRow = false;
    EXPECT_FALSE(SourcePairGateChecks::passed(dropped));
    // A re-enable that only records the choice leaves the source off.
    auto recordedOnly = reading;
    recordedOnly.liveAfterEnable = false;
    recordedOnly.statusAfterEnable = ActivationStatus::inactive();
    EXPECT_FALSE(SourcePairGateChecks::passed(recordedOnly));
}

} // namespace
} // namespace vorlane::probes
