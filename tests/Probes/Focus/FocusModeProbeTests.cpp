// The focus mode probe: its activation handler, its readings of the same-turn hide and of the
// maximize leg, and whole runs on the simulated desktop and virtual time (a window the desktop
// holds to the screen, one it leaves oversized, a second helper that never comes up, and a
// helper that quits before it is shown again).
#include "Probes/Focus/FocusModeProbe.h"

#include "tests/Probes/Focus/FocusHelperFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

constexpr std::int32_t a = 500;
constexpr std::int32_t b = 501;

struct RecordedActions {
    std::vector<std::string> calls;
    std::vector<std::function<void()>> later;
    bool hideAnswer = false;
    std::set<std::int32_t> hidden;

    ActivationHideActions actions() {
        ActivationHideActions made;
        made.hide = [this](std::int32_t pid) {
            calls.push_back("hide " + std::to_string(pid));
            hidden.insert(pid);
            return hideAnswer;
        };
        made.isHidden = [this](std::int32_t pid) { return hidden.count(pid) != 0; };
        made.later = [this](std::function<void()> work) { later.push_back(std::move(work)); };
        return made;
    }
};

TEST(FocusModeHandler, HidesAInBsTurnOnceAndDefersBsHideWhenAIsActivated) {
    RecordedActions recorded;
    const auto actions = recorded.actions();
    SyncHideResultBox box;

    handleHelperActivation(42, a, b, box, actions);
    EXPECT_TRUE(recorded.calls.empty());
    EXPECT_FALSE(box.result);

    handleHelperActivation(b, a, b, box, actions);
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"hide 500"}));
    EXPECT_EQ(box.result, std::optional<bool>(false));
    EXPECT_EQ(box.immediateIsHidden, std::optional<bool>(true));

    // B once more: the box is filled, so no second hide.
    handleHelperActivation(b, a, b, box, actions);
    EXPECT_EQ(recorded.calls.size(), 1u);

    // A: B's hide waits for a later turn.
    handleHelperActivation(a, a, b, box, actions);
    EXPECT_EQ(recorded.calls.size(), 1u);
    ASSERT_EQ(recorded.later.size(), 1u);
    recorded.later.front()();
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"hide 500", "hide 501"}));
}

struct SyncCase {
    std::string name;
    SyncHideResultBox box;
    bool at50;
    SyncHideReading reading;
};

TEST(FocusModeSyncHide, TellsTheRefuseThenResolveTimingFromAHideTakenAtOnce) {
    const std::vector<SyncCase> cases = {
        {"refused, then hidden", {false, false}, true, SyncHideReading::refusedThenResolved},
        {"handler never fired",
         {std::nullopt, std::nullopt},
         true,
         SyncHideReading::handlerNeverFired},
        {"refused and never hidden", {false, false}, false, SyncHideReading::refusedAndStuck},
        {"accepted in the handler turn", {true, true}, true, SyncHideReading::tookEffectAtOnce},
        {"accepted without effect yet", {true, false}, true, SyncHideReading::tookEffectAtOnce},
        {"refused yet hidden at once", {false, true}, true, SyncHideReading::tookEffectAtOnce},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(readSyncHide(each.box, each.at50), each.reading);
    }
    EXPECT_EQ(syncHideDetail(SyncHideResultBox{false, false}, true),
              "hide() returned Optional(false), immediate A.isHidden=Optional(false) (same handler "
              "turn), +50ms A.isHidden=true");
    EXPECT_EQ(syncHideDetail(SyncHideResultBox{}, false),
              "hide() returned nil, immediate A.isHidden=nil (same handler turn), +50ms "
              "A.isHidden=false");
}

struct PlacementCase {
    std::string name;
    platform::Rect screen;
    platform::Size requested;
    platform::Size actual;
    bool clamped;
    platform::Point computed;
    // Where the desktop put it.
    platform::Point landed;
    bool onScreen;
};

TEST(FocusModeMaximize, PlacesTheGrantedSizeFlushRightAndJudgesTheOverhang) {
    const platform::Rect screen{{0.0, 0.0}, {1440.0, 900.0}};
    const platform::Rect second{{1440.0, 0.0}, {1280.0, 800.0}};
    const platform::Size oversized{5440.0, 4900.0};
    const std::vector<PlacementCase> cases = {
        {"clamped to the screen",
         screen,
         oversized,
         {1440.0, 900.0},
         true,
         {0.0, 0.0},
         {0.0, 0.0},
         true},
        {"refused, narrower than the screen",
         screen,
         oversized,
         {800.0, 600.0},
         true,
         {640.0, 0.0},
         {640.0, 0.0},
         true},
        {"left oversized overhangs the trailing edge",
         screen,
         oversized,
         oversized,
         false,
         {0.0, 0.0},
         {0.0, 0.0},
         false},
        {"a point over on either side still lands",
         screen,
         oversized,
         {800.0, 600.0},
         true,
         {640.0, 0.0},
         {641.0, 0.0},
         true},
        {"more than a point over the leading edge",
         screen,
         oversized,
         {800.0, 600.0},
         true,
         {640.0, 0.0},
         {-1.5, 0.0},
         false},
        {"a second screen's own edges",
         second,
         oversized,
         {1000.0, 700.0},
         true,
         {1720.0, 0.0},
         {1720.0, 40.0},
         true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(sizeWasClamped(each.requested, each.actual), each.clamped);
        EXPECT_EQ(flushTrailingPosition(each.screen, each.actual), each.computed);
        EXPECT_EQ(landedOnScreen(each.landed, each.actual, each.screen), each.onScreen);
    }
}

TEST(FocusModeRoster, ReadsWindowNumbersFromWindowIdentitiesOnly) {
    EXPECT_EQ(rosterWindowNumbers({"window:app.vorlane.fixture.editor:12", "app:org.example",
                                   "window::3", "window:app.vorlane.fixture.editor:+7"}),
              (std::vector<std::uint32_t>{12, 7}));
}

TEST(FocusModeScreen, ReadsTheMainScreenInTheElementTreesTopLeftCoordinates) {
    struct Case {
        std::string name;
        platform::Rect frame;
        platform::Rect topLeft;
    };
    const platform::Screen primary{platform::Rect{{0.0, 0.0}, {1440.0, 900.0}},
                                   platform::Rect{{0.0, 0.0}, {1440.0, 875.0}}, 1.0, "primary"};
    const std::vector<Case> cases = {
        {"the primary itself", primary.frame, {{0.0, 0.0}, {1440.0, 900.0}}},
        {"right of it, bottoms aligned",
         {{1440.0, 0.0}, {1280.0, 800.0}},
         {{1440.0, 100.0}, {1280.0, 800.0}}},
        {"above it", {{0.0, 900.0}, {1440.0, 900.0}}, {{0.0, -900.0}, {1440.0, 900.0}}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        platform::SimulatedScreens screens(
            {primary, platform::Screen{each.frame, each.frame, 1.0, "main"}});
        screens.setMain(each.frame == primary.frame ? "primary" : "main");
        EXPECT_EQ(mainScreenFrameTopLeft(&screens), std::optional<platform::Rect>(each.topLeft));
    }
    const platform::SimulatedScreens none;
    EXPECT_FALSE(mainScreenFrameTopLeft(&none));
    EXPECT_FALSE(mainScreenFrameTopLeft(nullptr));
}

class FocusModeRun : public test_support::FocusHelperFixture {
protected:
    std::shared_ptr<platform::Disposable> observation;

    std::vector<std::string> expectedHideLegs() const {
        return {
            "PROBE PRECONDITION focus-spawn: held (A pid 500 window 1, B pid 501 window 2)",
            "PROBE PRECONDITION focus-hide-resolve-apps: held (A hidden=false B hidden=false)",
            "PROBE focus-hide-warmup-frontmost-error: 0",
            "PROBE focus-hide-sync-trigger-error: 0",
            "PROBE focus-hide-sync-handler-fired: OK (fired=Optional(true))",
            "PROBE focus-hide-sync-timing: +50ms=true +150ms=true +500ms=true",
            "PROBE focus-hide-sync-refused-then-self-resolves: UNMEASURED (hide() returned "
            "Optional(true), immediate A.isHidden=Optional(true) (same handler turn), +50ms "
            "A.isHidden=true: a hide asked in the activation handler takes effect at once on "
            "this window server, so the refuse-then-resolve timing cannot be staged)",
            "PROBE focus-hide-deferred-trigger-error: 0 A.isHidden-before-trigger-check=false",
            "PROBE focus-hide-deferred-took-effect: OK (B.isHidden=true)",
            "PROBE focus-hide-roster-survival: before-hide-present=true after-hide-present=false "
            "(informational, ground truth for #181/#499)",
            "PROBE focus-production-roster-survives-conceal: OK (before=true after=true (the "
            "real BarController wiring, not the optionOnScreenOnly baseline))",
            "PROBE focus-filter-excludes-self: OK (self pid 7)",
            "PROBE focus-filter-excludes-focused: OK (focused (A) pid 500)",
            "PROBE focus-filter-excludes-already-hidden: OK (B is hidden, pid 501)",
            "PROBE focus-hide-restored: OK (A.isHidden=false B.isHidden=false)",
            "PROBE PRECONDITION focus-maximize-read-original: held (size=(800.0, 600.0) "
            "position=(100.0, "
            "100.0))",
        };
    }
};

TEST_F(FocusModeRun, AWindowHeldToItsSizeLandsFlushRightAndThePassEndsBothHelpers) {
    windowMaximumSize = platform::Size{1440.0, 900.0};
    settle(focusModeRun(services()));
    auto expected = expectedHideLegs();
    expected.push_back("PROBE focus-maximize-size-write: error=-25200 requested=(5440.0, "
                       "4900.0) actual=(800.0, 600.0) clamped=true");
    expected.push_back(
        "PROBE PRECONDITION focus-maximize-read-actual: held (actual=(800.0, 600.0))");
    expected.push_back("PROBE focus-maximize-position-landed: OK (positionError=0 "
                       "computed=(640.0, 0.0) landed=(640.0, 0.0) actual size=(800.0, 600.0) "
                       "screen=(0.0, 0.0, 1440.0, 900.0))");
    EXPECT_EQ(probeLines(), expected);
    EXPECT_EQ(lines().back(), "FOCUS PROBE: OK");
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(anyLaunchedRuns());
}

TEST_F(FocusModeRun, AWindowLeftOversizedOverhangsTheScreenAndFailsTheLanding) {
    settle(focusModeRun(services()));
    const auto all = lines();
    EXPECT_EQ(std::count(all.begin(), all.end(),
                         "PROBE focus-maximize-size-write: error=0 requested=(5440.0, 4900.0) "
                         "actual=(5440.0, 4900.0) clamped=false"),
              1);
    EXPECT_NE(std::find(all.begin(), all.end(),
                        "PROBE focus-maximize-position-landed: FAIL (positionError=0 "
                        "computed=(0.0, 0.0) landed=(0.0, 0.0) actual size=(5440.0, 4900.0) "
                        "screen=(0.0, 0.0, 1440.0, 900.0))"),
              all.end());
    EXPECT_EQ(all.back(), "FOCUS PROBE: FAIL focus-maximize-position-landed");
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(anyLaunchedRuns());
}

TEST_F(FocusModeRun, WithoutAMainScreenOnlyTheScreenIsReportedForTheMaximizeLeg) {
    screens->setScreens({});
    settle(focusModeRun(services()));
    const auto probes = probeLines();
    ASSERT_FALSE(probes.empty());
    EXPECT_EQ(probes.back(), "PROBE focus-maximize-screen: FAIL (no main screen)");
    EXPECT_EQ(lines().back(), "FOCUS PROBE: FAIL focus-maximize-screen");
}

TEST_F(FocusModeRun, ASecondHelperThatNeverComesUpFailsTheSpawnAndEndsTheFirst) {
    launchesThatWork = 1;
    settle(focusModeRun(services()));
    EXPECT_EQ(probeLines(),
              (std::vector<std::string>{
                  "PROBE focus-spawn: FAIL (could not spawn both disposable helpers)"}));
    EXPECT_EQ(lines().back(), "FOCUS PROBE: FAIL focus-spawn");
    EXPECT_EQ(status, 1);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_FALSE(anyLaunchedRuns());
}

TEST_F(FocusModeRun, AHelperThatQuitsIsNeverReadAsShownAgain) {
    windowMaximumSize = platform::Size{1440.0, 900.0};
    // B quits as A is brought forward after the same-turn hide: the deferred hide finds no B.
    observation = simulated->observe([this](const platform::WorkspaceEvent& event) {
        if (event.kind != platform::WorkspaceEventKind::activated || !event.application ||
            event.application->pid != a) {
            return;
        }
        const auto hides = actionsOf("hide");
        if (std::find(hides.begin(), hides.end(), "application 500") != hides.end() &&
            simulated->runningApplication(b)) {
            simulated->terminateApplication(b);
        }
    });
    settle(focusModeRun(services()));
    const auto all = lines();
    const auto has = [&](const std::string& line) {
        return std::find(all.begin(), all.end(), line) != all.end();
    };
    EXPECT_TRUE(has("PROBE focus-hide-deferred-took-effect: FAIL (B.isHidden=false)"));
    EXPECT_TRUE(has("PROBE focus-hide-restored: FAIL (A.isHidden=false B.isHidden=false "
                    "(helper not running))"));
    EXPECT_EQ(all.back(), "FOCUS PROBE: FAIL focus-hide-deferred-took-effect,"
                          "focus-production-roster-survives-conceal,focus-hide-restored");
    EXPECT_FALSE(anyLaunchedRuns());
}

} // namespace
} // namespace vorlane::probes
