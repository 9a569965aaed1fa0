// Undo and redo: the open window settles first, steps are narrowed to what still stands and tell
// what they left out, restore points bring their roster back only while it still fits.
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Vorlane/Settings/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::SettingsCoordinatorFixture;

// Builds undo steps in two ways and checks what undo and redo make of them. writeSetting opens a
// window that later settles into a step, while recordStep adds a finished command whose first list
// is run by undo and whose second by redo. The outcome is read after turn() from the stored
// values, the restore points passed to the ports, the notice and the debug log. A restore point is
// narrowed against the group store before it reaches the ports, so what the store holds at the
// time of the undo decides the result.
const std::string other = "app.test.other";

// Only the identity varies between placements; the source is fixed, so whether a placement
// survives depends on its token alone.
PresetOverride placementOf(const std::string& token) {
    PresetOverride placement;
    placement.identity = ItemIdentity{token};
    placement.sourceID = "app.test.source";
    return placement;
}

// Everything in the record derives from the ID, so group("a") always has the members app:a.one and
// app:a.two, and two records made from the same ID can be compared as equal.
UserGroupRecord group(const std::string& id) {
    UserGroupRecord record;
    record.identityToken = UserGroupStore::identityToken(id);
    record.name = id;
    record.memberIdentities = {ItemIdentity{"app:" + id + ".one"},
                               ItemIdentity{"app:" + id + ".two"}};
    return record;
}

class SettingsSteps : public SettingsCoordinatorFixture {};

TEST_F(SettingsSteps, UndoWithinTheBurstSettlesItAtOnceAndTakesItBack) {
    // Seeded directly and not written through the coordinator, so the old value exists without a
    // step of its own.
    settings->seed(SettingsBag{{{"size", SettingsValue::text("x")}}}, other);
    coordinator->writeSetting(other, "size", "a");
    coordinator->writeSetting(other, "fresh", "b");
    turn();
    // Too short for the window to settle by itself, so the undo below meets it still open.
    executor.advanceBy(100ms);

    coordinator->undo();
    // Moves well past the time at which the window would have settled, to catch a settle that undo
    // failed to cancel; that would show as a second mint.
    executor.advanceBy(1s);

    EXPECT_EQ(stored(other, "size"), "x");
    EXPECT_EQ(stored(other, "fresh"), std::nullopt) << "a key that had no value is removed";
    EXPECT_FALSE(settings->bag(other).values.contains("fresh"));
    EXPECT_EQ(ports->count("mint"), 1u) << "the cancelled settle settles nothing more";
    // One undo emptied the stack, so both writes were held in a single step.
    EXPECT_FALSE(coordinator->undoStack().canUndo());
    EXPECT_TRUE(coordinator->undoStack().canRedo());
    EXPECT_EQ(ports->count("save"), 2u) << "the two writes ask for saves, the step itself none";

    coordinator->redo();
    turn();
    EXPECT_EQ(stored(other, "size"), "a");
    EXPECT_EQ(stored(other, "fresh"), "b");
}

TEST_F(SettingsSteps, UndoWithNothingToTakeBackChangesNothingAndTellsNobody) {
    int historyChanges = 0;
    // Undo and redo on empty stacks must not even report a change of history, so the counter has
    // to stay at zero.
    coordinator->onUndoHistoryChange = [&] { ++historyChanges; };
    coordinator->undo();
    coordinator->redo();
    turn();
    EXPECT_EQ(historyChanges, 0);
    EXPECT_TRUE(ports->calls.empty());
    EXPECT_EQ(coordinator->lastStepNotice(), std::nullopt);
}

TEST_F(SettingsSteps, RedoWithAnOpenWindowFindsNothing) {
    coordinator->writeSetting(other, "size", "a");
    executor.advanceBy(400ms);
    coordinator->undo();
    turn();
    // The undo above left a redo that would bring back "a". This write opens a new window, and the
    // redo after it must neither overwrite "b" nor remain available.
    coordinator->writeSetting(other, "size", "b");
    coordinator->redo();
    turn();
    EXPECT_EQ(stored(other, "size"), "b");
    EXPECT_FALSE(coordinator->undoStack().canRedo());
}

TEST_F(SettingsSteps, AStepLeavesOutWhatIsGoneAndSaysHowMany) {
    groups->seed({group("kept")});
    BarRestorePoint point;
    // Of the four placements, app:mail is no group token and stays, "kept" is in the store and
    // stays, and the two groups missing from the store are left out. That gives 2 restored and 2
    // reported.
    point.placementOverrides = std::vector<PresetOverride>{
        placementOf("app:mail"), placementOf(UserGroupStore::identityToken("kept")),
        placementOf(UserGroupStore::identityToken("gone1")),
        placementOf(UserGroupStore::identityToken("gone2"))};
    coordinator->recordStep(SettingsCommand{"the file you loaded",
                                            {SettingsMutation::restore(point)},
                                            {SettingsMutation::restore(BarRestorePoint{})}});

    test_support::CapturedDebugLog log;
    coordinator->undo();
    turn();

    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "[vorlane] step the file you loaded: Undoing the file you loaded left "
                             "2 items out, because they are no longer here."}));
    ASSERT_EQ(ports->restored.size(), 1u);
    // Stops the test when the placements are absent, since the next check dereferences them.
    ASSERT_TRUE(ports->restored[0].placementOverrides);
    EXPECT_EQ(ports->restored[0].placementOverrides->size(), 2u);
    EXPECT_EQ(coordinator->lastStepNotice(),
              "Undoing the file you loaded left 2 items out, because they are no longer here.");
}

TEST_F(SettingsSteps, AStepThatReachesNothingIsPrunedAndTheControlsAreTold) {
    BarRestorePoint point;
    // The only placement belongs to a group that is not in the store, so nothing of the step is
    // left to carry out.
    point.placementOverrides =
        std::vector<PresetOverride>{placementOf(UserGroupStore::identityToken("dissolved"))};
    coordinator->recordStep(SettingsCommand{"the group you moved",
                                            {SettingsMutation::restore(point)},
                                            {SettingsMutation::restore(point)}});
    // Connected after recordStep, so the count covers the undo alone.
    int historyChanges = 0;
    coordinator->onUndoHistoryChange = [&] { ++historyChanges; };

    coordinator->undo();
    turn();

    EXPECT_FALSE(coordinator->undoStack().canUndo());
    EXPECT_EQ(historyChanges, 1) << "the prune took the last step";
    EXPECT_TRUE(ports->restored.empty());
}

TEST_F(SettingsSteps, ARosterComesBackOnlyWhileTheGroupStoreIsOneChangeOnFromItsCapture) {
    struct Case {
        int changesAfterCapture;
        bool rosterKept;
    };
    // One change after the capture is the step's own, so the roster still fits. A second means the
    // groups have moved on since, and bringing the old roster back would overwrite that.
    for (const auto& c : {Case{1, true}, Case{2, false}}) {
        SetUp();
        groups->seed({group("a")});
        BarRestorePoint point;
        point.roster = std::vector<UserGroupRecord>{group("a")};
        // The capture is stamped with the store's change count at this moment, and the saves below
        // move the count on by one each.
        point.rosterCaptureGeneration = groups->changeCount();
        for (int i = 0; i < c.changesAfterCapture; ++i) {
            groups->save(group("b" + std::to_string(i)));
        }
        coordinator->recordStep(SettingsCommand{"your groups",
                                                {SettingsMutation::restore(point)},
                                                {SettingsMutation::restore(BarRestorePoint{})}});
        coordinator->undo();
        turn();
        ASSERT_EQ(ports->restored.size(), 1u);
        // Either way one restore reaches the ports: a roster that no longer fits is taken out of
        // the point, and the step itself still runs.
        EXPECT_EQ(ports->restored[0].roster.has_value(), c.rosterKept)
            << c.changesAfterCapture << " changes after the capture";
        // The stamp serves only the comparison and is gone from the point that is handed on.
        EXPECT_EQ(ports->restored[0].rosterCaptureGeneration, std::nullopt);
        ports->restored.clear();
        TearDown();
    }
}

TEST_F(SettingsSteps, UndoingAResetAfterUndoingALaterGroupChangeKeepsTheGroups) {
    groups->seed({group("a")});
    BarRestorePoint before;
    before.roster = std::vector<UserGroupRecord>{group("a")};
    before.rosterCaptureGeneration = groups->changeCount();
    // The reset empties the roster; a group made after it is then taken back again.
    groups->seed({});
    coordinator->recordStep(SettingsCommand{"Reset Arrangement",
                                            {SettingsMutation::restore(before)},
                                            {SettingsMutation::reset(BarResetScope::arrangement)}});
    // After these two lines the roster is empty again, just as the reset left it, so the undo must
    // still bring back group "a" despite the save in between.
    groups->save(group("later"));
    groups->seed({});

    coordinator->undo();
    turn();

    ASSERT_EQ(ports->restored.size(), 1u);
    EXPECT_EQ(ports->restored[0].roster, std::vector<UserGroupRecord>{group("a")});

    coordinator->redo();
    turn();
    // Redo runs the command's second list, so the reset is carried out again with its arrangement
    // scope.
    EXPECT_EQ(ports->count("reset arrangement"), 1u);
}

TEST_F(SettingsSteps, WithoutABarRestoresAndResetsAreSkippedAndSettingsStillApplied) {
    // The undo list mixes one setting with two mutations that need the bar, to show that skipping
    // those does not stop the setting.
    coordinator->recordStep(SettingsCommand{"mixed",
                                            {SettingsMutation::setting(other, "size", "x"),
                                             SettingsMutation::restore(BarRestorePoint{}),
                                             SettingsMutation::reset(BarResetScope::allSettings)},
                                            {}});
    // Comes after the step is recorded and before the undo, so the step is known but its restore
    // and reset find no bar.
    disconnect();
    coordinator->undo();
    turn();
    EXPECT_EQ(stored(other, "size"), "x");
    EXPECT_TRUE(ports->calls.empty());
}

TEST_F(SettingsSteps, TheStepControlsNameTheNextStepsAndTheirKeys) {
    ports->commands = {{"app.vorlane.settings.undo", "Undo", "option+shift+command+down"},
                       {"app.vorlane.settings.redo", "Redo", "option+shift+command+up"}};
    coordinator->writeSetting(other, "size", "a");
    auto presentation = coordinator->stepPresentation();
    // Reading the presentation must have no side effect: the window stays open, and the step
    // appears only after the clock has moved on.
    EXPECT_FALSE(presentation.canStepBack) << "an open window is not settled for the controls";
    executor.advanceBy(400ms);

    presentation = coordinator->stepPresentation();
    EXPECT_TRUE(presentation.canStepBack);
    EXPECT_FALSE(presentation.canStepForward);
    EXPECT_EQ(presentation.stepBackName, "your last change");
    EXPECT_TRUE(presentation.stepBackCombo.has_value());
    EXPECT_TRUE(presentation.stepForwardCombo.has_value());

    // The key is "combo." followed by the command's ID, so this entry belongs to the undo command,
    // whose shipped combination was in effect just above.
    settings->seed(SettingsBag{{{"combo.app.vorlane.settings.undo", SettingsValue::text("")}}},
                   "app.vorlane.shortcuts");
    EXPECT_FALSE(coordinator->stepPresentation().stepBackCombo.has_value())
        << "the stored combination replaces the shipped one";
}

} // namespace
} // namespace vorlane
