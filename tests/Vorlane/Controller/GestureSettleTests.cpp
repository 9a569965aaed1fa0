// Bar gestures settled into history: a burst settles once, 400 ms after its last gesture, into
// one undo step and one automatic retained version; a gesture that changed nothing records no
// step; a configuration applied meanwhile is never taken for a gesture; and the four thickness
// readings come from their four sources.
#include "Hosting/Stores/BarGestureCommand.h"
#include "Hosting/Stores/BarGestureHistory.h"
#include "Vorlane/Controller/UserGroupEditor.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vorlane {
namespace {

using namespace std::chrono_literals;

// Name under which `buildBar` registers its one item source with the resolution.
const std::string source = "test.source";

// Runs bar gestures on a controller whose clock moves only when `executor.advanceBy` is called, so
// the settling delay can be checked to the millisecond. `buildBar` sets up the items and the
// baseline, the tests perform gestures through the user group editor, and `steps()` and `mints()`
// then pick the undo steps and the retained versions out of the harness's trace.
class GestureSettle : public test_support::ControllerHarness {
protected:
    // A bar whose source gives these window items, resolved once, with the gesture baseline
    // taken as a configuration apply takes it.
    void buildBar(const std::vector<std::string>& tokens = {}) {
        build();
        std::vector<SourceItem> items;
        for (const auto& token : tokens) {
            items.push_back(SourceItem::forTest("item." + token, ItemIdentity{token},
                                                Placement{"primary", ItemPlacement::end()}, {}));
        }
        // The registration handle is kept in the fixture so that the source stays registered after
        // this function returns.
        sourceToken = resolution()->sources().registerSource(
            std::make_shared<test_support::FixedSource>(source, items));
        (void)finish(resolution()->resolve());
        // Taken last, once the items are resolved, so that the first gesture is compared with the
        // bar as it stands and not with an empty one.
        recaptureBaseline();
    }
    // Makes the current state the one the next settled burst is compared with. A test that
    // arranges the bar by hand calls this so that its preparation does not count as part of a
    // gesture.
    void recaptureBaseline() { controller->gestureHistory()->captureBaseline(); }
    std::vector<std::string> steps() const { return traceOf({"settings.recordStep"}); }
    std::vector<std::string> mints() const { return traceOf({"preset.mint"}); }

    std::shared_ptr<platform::Disposable> sourceToken;
};

TEST_F(GestureSettle, ThreeGesturesInABurstSettleOnce400MillisecondsAfterTheLast) {
    buildBar();
    // Read before the first gesture, because the expected command is built from this state and the
    // one after the burst.
    const BarState before = controller->currentBarState();
    controller->userGroupEditor()->createUserGroup(
        {ItemIdentity{"window:a:1"}, ItemIdentity{"window:b:2"}});
    const std::string token = userGroups->records().front().identityToken;
    executor.advanceBy(100ms);
    controller->userGroupEditor()->renameUserGroup(token, "Work");
    executor.advanceBy(100ms);
    controller->userGroupEditor()->renameUserGroup(token, "Play");

    // The gestures fall at 0, 100 and 200 ms, and each restarts the wait. The burst is therefore
    // due at 600 ms; this stops at 599, well past the 400 and 500 ms at which the earlier gestures
    // alone would have settled.
    executor.advanceBy(399ms);
    EXPECT_TRUE(steps().empty()) << "settled before the pause after the last gesture ran out";
    EXPECT_TRUE(mints().empty());

    executor.advanceBy(1ms);
    const BarState after = controller->currentBarState();
    // The step is named after the net change. Compared with the state before the burst there is a
    // new group, so it reads as made, although the last two gestures were renames.
    EXPECT_EQ(steps(), (std::vector<std::string>{"settings.recordStep the group you made"}));
    EXPECT_EQ(mints(), (std::vector<std::string>{"preset.mint automatic deduplicated"}));
    ASSERT_EQ(settingsCoordinator->steps.size(), 1u);
    EXPECT_EQ(settingsCoordinator->steps.front(), *BarGestureCommand::command(before, after))
        << "the step spans the whole burst, from the state before its first gesture";
    EXPECT_EQ(traceOf({"settings.pruneUndoStack"}).size(), 3u) << "each gesture prunes";
    EXPECT_EQ(traceOf({"settings.settleOpenUndoStep", "settings.recordStep"}),
              (std::vector<std::string>{"settings.settleOpenUndoStep",
                                        "settings.recordStep the group you made"}))
        << "an open settings step is closed before the gesture's";

    executor.advanceBy(10s);
    EXPECT_EQ(steps().size(), 1u) << "a settled burst settles once";
    EXPECT_EQ(mints().size(), 1u);
}

TEST_F(GestureSettle, ASecondBurstComparesWithTheStateTheFirstSettledOn) {
    buildBar();
    controller->userGroupEditor()->createUserGroup(
        {ItemIdentity{"window:a:1"}, ItemIdentity{"window:b:2"}});
    executor.advanceBy(400ms);
    // The state the first burst settled on becomes the starting point of the second. The group
    // exists on both sides of that comparison, which is why the second step is named a rename;
    // measured from the empty bar it would again be a group made.
    const BarState settled = controller->currentBarState();
    controller->userGroupEditor()->renameUserGroup(userGroups->records().front().identityToken,
                                                   "Work");
    executor.advanceBy(400ms);
    ASSERT_EQ(settingsCoordinator->steps.size(), 2u);
    EXPECT_EQ(settingsCoordinator->steps[1],
              *BarGestureCommand::command(settled, controller->currentBarState()));
    EXPECT_EQ(settingsCoordinator->steps[1].name, "the group you renamed");
}

TEST_F(GestureSettle, ADragThatEndsWhereItBeganRecordsNoStepYetAsksForTheVersion) {
    buildBar({"window:a:1", "window:b:2", "window:c:3"});
    const std::vector<ItemIdentity> order{ItemIdentity{"window:a:1"}, ItemIdentity{"window:b:2"},
                                          ItemIdentity{"window:c:3"}};
    // Pins the order first and takes the baseline on top, so that the next pin of the same order
    // leaves the state exactly as it was.
    controller->userGroupEditor()->pinRenderedOrder(order, false);
    recaptureBaseline();

    controller->userGroupEditor()->pinRenderedOrder(order, true);
    executor.advanceBy(400ms);
    EXPECT_TRUE(steps().empty());
    EXPECT_EQ(mints(), (std::vector<std::string>{"preset.mint automatic deduplicated"}))
        << "the mint drops a duplicate by itself";

    // Swaps the first two items, which does differ from the baseline, so the same kind of gesture
    // now records a step. It also shows that the empty burst before it did not stop later ones
    // from settling.
    controller->userGroupEditor()->pinRenderedOrder({order[1], order[0], order[2]}, true);
    executor.advanceBy(400ms);
    EXPECT_EQ(steps(), (std::vector<std::string>{"settings.recordStep the item you moved"}));
}

TEST_F(GestureSettle, AConfigurationAppliedAfterAGestureIsNotTakenForOne) {
    buildBar({"window:a:1", "window:b:2"});
    controller->userGroupEditor()->pinRenderedOrder(
        {ItemIdentity{"window:b:2"}, ItemIdentity{"window:a:1"}}, true);
    // Halfway through the wait. The gesture from 0 ms is still due at 400 ms, and the
    // configuration is applied in between.
    executor.advanceBy(200ms);
    // An apply replaces the arrangement and takes the baseline afresh.
    resolution()->overrides().clear();
    userGroups->save(UserGroupRecord{"group:usergroup:C",
                                     "Carried",
                                     {ItemIdentity{"window:a:1"}, ItemIdentity{"window:b:2"}},
                                     GroupFlavour::memberStrip,
                                     {}});
    // Without a fresh baseline, the settling at 400 ms would find the cleared overrides and the
    // new group as differences and record them as the user's doing.
    recaptureBaseline();

    executor.advanceBy(200ms);
    EXPECT_TRUE(steps().empty()) << "the applied configuration became an undo step";
    // The wait itself was not cancelled: the version is still asked for, and only the undo step
    // falls away.
    EXPECT_EQ(mints().size(), 1u);
}

TEST_F(GestureSettle, NothingSettlesOnceTheControllerIsGone) {
    buildBar();
    controller->userGroupEditor()->createUserGroup(
        {ItemIdentity{"window:a:1"}, ItemIdentity{"window:b:2"}});
    // The gesture is still waiting out its 400 ms when the controller is released. Advancing a
    // full second passes the moment it was due, and nothing may be recorded by then.
    controller.reset();
    forgetParts();
    executor.advanceBy(1s);
    EXPECT_TRUE(steps().empty());
    EXPECT_TRUE(mints().empty());
}

TEST_F(GestureSettle, TheThicknessReadingsComeFromTheirOwnSources) {
    struct Case {
        const char* edge;
        double panelWidth, panelHeight, substrate;
    };
    // The bar's thickness is the panel's short side: the height, 61 of 900 by 61, at the bottom
    // edge, and the width, 63 of 63 by 700, at the left one. Reading the wrong side would give 900
    // or 700.
    for (const auto& c : {Case{"bottom", 900, 61, 61}, Case{"left", 63, 700, 63}}) {
        SCOPED_TRACE(c.edge);
        // Has to be set before `build()`, since the controller is made for the edge named here.
        environment = {{"VORLANE_UITEST", "1"}, {"VORLANE_EDGE", c.edge}};
        build();
        // The derived thickness, the reserve and the panel's size all differ, so a reading taken
        // from the wrong source shows up as a wrong number.
        render->thickness = 57;
        render->reserve = 49;
        substrate->frame = platform::Rect{{10, 0}, {c.panelWidth, c.panelHeight}};
        const auto readings = controller->thicknessReadings();
        EXPECT_EQ(readings.derived, 57);
        EXPECT_EQ(readings.substrate, c.substrate);
        EXPECT_EQ(readings.chrome, 57) << "without a chrome strategy the chrome reads as derived";
        EXPECT_EQ(readings.reserve, 49);
        // Each case builds its own controller, so the previous one and the harness's hold on its
        // parts are dropped before the next round.
        controller.reset();
        forgetParts();
    }
}

} // namespace
} // namespace vorlane
