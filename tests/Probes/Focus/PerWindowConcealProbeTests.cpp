// The per-window conceal probe's own logic on virtual time: a scripted window that leaves and
// returns to the on-screen list when told, after a delay, or never, whose list can turn
// unreadable, whose position writes land, are clamped or come back off by a little; and the run's
// spawn, helper end and verdict.
#include "Probes/Focus/PerWindowConcealProbe.h"

#include "Hosting/World/SpaceEnumeration.h"
#include "Hosting/World/WindowEnumeration.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Probes/Kit/SharedProbeRoutines.h"
#include "tests/Hosting/Services/LiveServicesFixture.h"
#include "tests/Probes/ProbeTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;
using platform::Point;
using platform::Rect;
using platform::Size;
using test_support::RecordedOutput;

TEST(PerWindowConcealReadings, JudgeTheOnScreenListAndPositionsAsTheLegsDo) {
    const std::optional<std::vector<std::uint32_t>> unreadable;
    const std::optional<std::vector<std::uint32_t>> holding = std::vector<std::uint32_t>{3, 7};
    const std::optional<std::vector<std::uint32_t>> lacking = std::vector<std::uint32_t>{3};
    EXPECT_TRUE(listShowsWindow(holding, 7));
    EXPECT_FALSE(listShowsWindow(lacking, 7));
    EXPECT_FALSE(listShowsWindow(unreadable, 7));
    EXPECT_TRUE(listLacksWindow(lacking, 7));
    EXPECT_FALSE(listLacksWindow(holding, 7));
    // A list that cannot be read shows no concealment.
    EXPECT_FALSE(listLacksWindow(unreadable, 7));

    EXPECT_TRUE(meetsLatencyCeiling(250.0));
    EXPECT_FALSE(meetsLatencyCeiling(250.5));
    EXPECT_EQ(wholeMilliseconds(250.5), "250");
    EXPECT_EQ(latencyMeasureDetail(250.5), "250ms against a 250ms ceiling");

    const Rect left{Point{0.0, 0.0}, Size{1440.0, 900.0}};
    const Rect right{Point{1440.0, 0.0}, Size{1920.0, 1080.0}};
    EXPECT_EQ(parkTargetX(Rect::null().unionWith(left)), 4440.0);
    EXPECT_EQ(parkTargetX(left.unionWith(right)), 6360.0);
    EXPECT_EQ(parkTargetX(Rect::null()), 3000.0);

    EXPECT_TRUE(reachedX(Point{4441.5, 0.0}, 4440.0));
    EXPECT_FALSE(reachedX(Point{4442.0, 0.0}, 4440.0));
    EXPECT_FALSE(reachedX(std::nullopt, 4440.0));
    EXPECT_TRUE(backAt(Point{101.5, 100.0}, Point{100.0, 100.0}));
    EXPECT_FALSE(backAt(Point{100.0, 102.0}, Point{100.0, 100.0}));
    EXPECT_FALSE(backAt(std::nullopt, Point{100.0, 100.0}));
}

TEST(PerWindowConcealText, WritesTheDetailsAndVerdictAsPrinted) {
    EXPECT_EQ(parkRestoreDetail(Point{120.0, 87.5}, Point{120.0, 87.5}),
              "back to Optional((120.0, 87.5)) from (120.0, 87.5)");
    EXPECT_EQ(parkRestoreDetail(std::nullopt, Point{120.0, 87.5}),
              "back to nil from (120.0, 87.5)");
    // The explanation of a clamped write is printed only when the target was missed.
    EXPECT_EQ(parkReachDetail(Point{4440.0, 5.0}, 4440.0, true),
              "landed at x=4440, asked for x=4440");
    EXPECT_EQ(parkReachDetail(Point{640.7, 5.0}, 4440.0, false),
              "landed at x=640, asked for x=4440. The OS clamps a cross-process position write "
              "to the visible bounds, so a window cannot leave the screen this way");
    EXPECT_EQ(parkReachDetail(std::nullopt, 4440.0, false).substr(0, 39),
              "landed at x=unreadable, asked for x=444");
    const std::optional<std::vector<std::uint32_t>> shown = std::vector<std::uint32_t>{7};
    const std::optional<std::vector<std::uint32_t>> gone = std::vector<std::uint32_t>{};
    EXPECT_EQ(parkConcealDetail(shown, 7),
              "a moved window stays in the CG on-screen list, so it is relocated, never concealed");
    EXPECT_EQ(parkConcealDetail(gone, 7), "the moved window left the on-screen list");
    EXPECT_EQ(parkConcealDetail(std::nullopt, 7), "the on-screen list cannot be read");
    EXPECT_EQ(perWindowVerdictLine({}), "PER-WINDOW CONCEAL PROBE: OK");
    EXPECT_EQ(perWindowVerdictLine({"a", "b"}), "PER-WINDOW CONCEAL PROBE: FAIL a,b");
}

constexpr std::uint32_t windowNumber = 41;

// One window as the desktop would keep it, on the executor's clock.
struct ScriptedWindow {
    platform::Executor* executor = nullptr;
    // How long after the request the window leaves or returns to the list; none: never.
    std::optional<platform::Duration> concealAfter = 0ms;
    std::optional<platform::Duration> restoreAfter = 0ms;
    bool listReadable = true;
    // The list turns unreadable once the window is asked to minimize.
    bool listUnreadableOnceMinimized = false;
    bool reportsMinimized = true;
    bool onScreenAtStart = true;
    std::optional<Point> position = Point{100.0, 100.0};
    // Writes land with their horizontal coordinate at most this.
    double rightmostX = 1e9;
    // Writes back to where the window started land this far off.
    double returnOffset = 0.0;
    bool positionReadableAfterReturn = true;
    std::int32_t writeCode = 0;
    std::vector<Point> writes;

    std::optional<platform::MonotonicInstant> minimizedAt;
    std::optional<platform::MonotonicInstant> raisedAt;
    std::optional<Point> start;

    bool shown() const {
        const auto now = executor->now();
        if (raisedAt) {
            return restoreAfter && now - *raisedAt >= *restoreAfter;
        }
        if (minimizedAt) {
            return !(concealAfter && now - *minimizedAt >= *concealAfter);
        }
        return onScreenAtStart;
    }

    PerWindowSteps steps() {
        PerWindowSteps steps;
        steps.onScreenWindows = [this]() -> std::optional<std::vector<std::uint32_t>> {
            if (!listReadable || (listUnreadableOnceMinimized && minimizedAt)) {
                return std::nullopt;
            }
            std::vector<std::uint32_t> list{3};
            if (shown()) {
                list.push_back(windowNumber);
            }
            return list;
        };
        steps.minimize = [this] { minimizedAt = executor->now(); };
        steps.raise = [this] { raisedAt = executor->now(); };
        steps.isMinimized = [this]() -> std::optional<bool> {
            return minimizedAt && !raisedAt && reportsMinimized;
        };
        steps.position = [this] { return position; };
        steps.setPosition = [this](Point point) {
            writes.push_back(point);
            if (!start) {
                start = position;
            }
            if (start && point == *start) {
                position = Point{point.x + returnOffset, point.y};
                if (!positionReadableAfterReturn) {
                    position.reset();
                }
            } else {
                position = Point{std::min(point.x, rightmostX), point.y};
            }
            return writeCode;
        };
        steps.screensUnion = [] { return Rect{Point{0.0, 0.0}, Size{1440.0, 900.0}}; };
        return steps;
    }
};

class PerWindowConcealLegs : public vorlane::test_support::ExecutorFixture {
protected:
    // Runs the task to its end on virtual time, from one timer to the next; its failure
    // rethrown.
    void settle(platform::Task<void> task) {
        executor.runUntilIdle();
        for (int steps = 0; !task.isReady() && executor.nextDueTime() && steps < 100000; ++steps) {
            executor.advanceTo(*executor.nextDueTime());
        }
        ASSERT_TRUE(task.isReady());
        task.result();
    }

    ScriptedWindow window{&executor};
    RecordedOutput recorded;

    std::vector<std::string> minimizeLines() {
        ProbeReport report(recorded.output());
        auto task = perWindowMinimizeLeg(window.steps(), windowNumber, report, executor);
        settle(std::move(task));
        failures = report.failures();
        return recorded.lines();
    }

    std::vector<std::string> parkLines() {
        ProbeReport report(recorded.output());
        auto task = perWindowParkLeg(window.steps(), windowNumber, report, executor);
        settle(std::move(task));
        failures = report.failures();
        return recorded.lines();
    }

    std::vector<std::string> failures;
};

TEST_F(PerWindowConcealLegs, ALateConcealmentPassesAndMissesItsCeilingOnly) {
    window.concealAfter = 300ms;
    window.restoreAfter = 240ms;
    const std::vector<std::string> expected{
        "PROBE perwindow-minimize-conceals: OK (left the on-screen list after 300ms)",
        "PROBE perwindow-minimize-reports-minimized: OK",
        "MEASURE minimize-conceal-latency: MISSES (300ms against a 250ms ceiling)",
        "PROBE perwindow-minimize-restores: OK (returned after 240ms)",
        "MEASURE minimize-restore-latency: MEETS (240ms against a 250ms ceiling)",
    };
    EXPECT_EQ(minimizeLines(), expected);
    EXPECT_TRUE(failures.empty());
}

TEST_F(PerWindowConcealLegs, AMinimizeThatNeverTakesEffectFailsAtTheDeadline) {
    window.concealAfter.reset();
    const auto lines = minimizeLines();
    ASSERT_GE(lines.size(), 1u);
    EXPECT_EQ(lines[0], "PROBE perwindow-minimize-conceals: FAIL (left the on-screen list after "
                        "3000ms)");
    EXPECT_EQ(lines[2],
              "MEASURE minimize-conceal-latency: MISSES (3000ms against a 250ms ceiling)");
    EXPECT_EQ(failures.front(), "perwindow-minimize-conceals");
}

TEST_F(PerWindowConcealLegs, AnUnreadableListIsNoConcealment) {
    window.listUnreadableOnceMinimized = true;
    const auto lines = minimizeLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "PROBE perwindow-minimize-conceals: FAIL (left the on-screen list after "
                        "3000ms)");
    EXPECT_EQ(lines[3], "PROBE perwindow-minimize-restores: FAIL (returned after 3000ms)");
    const std::vector<std::string> expected{"perwindow-minimize-conceals",
                                            "perwindow-minimize-restores"};
    EXPECT_EQ(failures, expected);
}

TEST_F(PerWindowConcealLegs, AWindowGoneWhileStillReadingNotMinimizedFailsThatReadingOnly) {
    window.reportsMinimized = false;
    const auto lines = minimizeLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "PROBE perwindow-minimize-conceals: OK (left the on-screen list after 0ms)");
    EXPECT_EQ(lines[1], "PROBE perwindow-minimize-reports-minimized: FAIL");
    EXPECT_EQ(failures, std::vector<std::string>{"perwindow-minimize-reports-minimized"});
}

TEST_F(PerWindowConcealLegs, AWindowNotShownAtTheStartEndsTheLegBeforeAnyWrite) {
    window.onScreenAtStart = false;
    const std::vector<std::string> expected{
        "PROBE perwindow-minimize-precondition: FAIL (helper window is not on screen to begin "
        "with)"};
    EXPECT_EQ(minimizeLines(), expected);
    EXPECT_FALSE(window.minimizedAt);
}

TEST_F(PerWindowConcealLegs, AClampedParkIsAcceptedMissesBothMeasuresAndComesBack) {
    window.rightmostX = 640.0;
    const std::vector<std::string> expected{
        "PROBE perwindow-park-write-is-accepted: OK (AXError 0, asked for x=4440)",
        "MEASURE park-reaches-its-target: MISSES (landed at x=640, asked for x=4440. The OS "
        "clamps a cross-process position write to the visible bounds, so a window cannot leave "
        "the screen this way)",
        "MEASURE park-conceals-at-all: MISSES (a moved window stays in the CG on-screen list, so "
        "it is relocated, never concealed)",
        "PROBE perwindow-park-restores-exactly: OK (back to Optional((100.0, 100.0)) from (100.0, "
        "100.0))",
    };
    EXPECT_EQ(parkLines(), expected);
    const std::vector<Point> writes{Point{4440.0, 100.0}, Point{100.0, 100.0}};
    EXPECT_EQ(window.writes, writes);
    EXPECT_TRUE(failures.empty());
}

TEST_F(PerWindowConcealLegs, AParkThatLandsMeetsWithoutTheExplanation) {
    const auto lines = parkLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "MEASURE park-reaches-its-target: MEETS (landed at x=4440, asked for "
                        "x=4440)");
}

TEST_F(PerWindowConcealLegs, ARefusedParkWriteFailsItsCriterion) {
    window.writeCode = -25200;
    window.rightmostX = 640.0;
    const auto lines = parkLines();
    ASSERT_GE(lines.size(), 1u);
    EXPECT_EQ(lines[0], "PROBE perwindow-park-write-is-accepted: FAIL (AXError -25200, asked for "
                        "x=4440)");
    EXPECT_EQ(failures, std::vector<std::string>{"perwindow-park-write-is-accepted"});
}

struct ReturnCase {
    std::string name;
    double offset;
    bool readable;
    bool passes;
    std::string line;
};

TEST_F(PerWindowConcealLegs, TheReturnHoldsWithinTwoPointsOfTheStart) {
    const std::vector<ReturnCase> cases{
        {"1.5 points off", 1.5, true, true,
         "PROBE perwindow-park-restores-exactly: OK (back to Optional((101.5, 100.0)) from "
         "(100.0, 100.0))"},
        {"2 points off", 2.0, true, false,
         "PROBE perwindow-park-restores-exactly: FAIL (back to Optional((102.0, 100.0)) from "
         "(100.0, 100.0))"},
        {"unreadable", 0.0, false, false,
         "PROBE perwindow-park-restores-exactly: FAIL (back to nil from (100.0, 100.0))"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        window = ScriptedWindow{&executor};
        recorded.out.str("");
        window.returnOffset = each.offset;
        window.positionReadableAfterReturn = each.readable;
        const auto lines = parkLines();
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[3], each.line);
        EXPECT_EQ(failures.empty(), each.passes);
    }
}

TEST_F(PerWindowConcealLegs, AnUnreadableStartMovesNothing) {
    window.position.reset();
    const std::vector<std::string> expected{
        "PROBE perwindow-park-precondition: FAIL (could not read the helper's position)"};
    EXPECT_EQ(parkLines(), expected);
    EXPECT_TRUE(window.writes.empty());
}

class PerWindowConcealRun : public vorlane::test_support::ExecutorFixture {
protected:
    // Runs the task to its end on virtual time, from one timer to the next; its failure
    // rethrown.
    void settle(platform::Task<void> task) {
        executor.runUntilIdle();
        for (int steps = 0; !task.isReady() && executor.nextDueTime() && steps < 100000; ++steps) {
            executor.advanceTo(*executor.nextDueTime());
        }
        ASSERT_TRUE(task.isReady());
        task.result();
    }

    ScriptedWindow window{&executor};
    RecordedOutput recorded;
    bool spawns = true;

    PerWindowConcealServices services() {
        PerWindowConcealServices services;
        services.spawnHelper = [this] { return spawn(this); };
        services.endHelper = [this](std::int32_t pid) { return end(this, pid); };
        services.executor = &executor;
        services.output = recorded.output();
        return services;
    }

    static platform::Task<void> end(PerWindowConcealRun* test, std::int32_t pid) {
        co_await platform::sleepFor(test->executor, 100ms);
        test->recorded.events.push_back("end " + std::to_string(pid));
    }

    static platform::Task<std::optional<PerWindowHelper>> spawn(PerWindowConcealRun* test) {
        co_await platform::sleepFor(test->executor, 800ms);
        if (!test->spawns) {
            co_return std::nullopt;
        }
        PerWindowHelper helper{812, windowNumber, test->window.steps()};
        co_return std::move(helper);
    }
};

TEST_F(PerWindowConcealRun, WithoutAHelperFailsTheSpawnAndEndsNothing) {
    spawns = false;
    settle(perWindowConceal(services()));
    const std::vector<std::string> expected{
        "PROBE perwindow-spawn: FAIL (could not spawn a disposable helper)",
        "PER-WINDOW CONCEAL PROBE: FAIL perwindow-spawn"};
    EXPECT_EQ(recorded.lines(), expected);
    EXPECT_EQ(recorded.events, std::vector<std::string>{"exit 1"});
}

TEST_F(PerWindowConcealRun, RunsBothLegsAndEndsTheHelperBeforeItsVerdict) {
    window.rightmostX = 640.0;
    settle(perWindowConceal(services()));
    const auto lines = recorded.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "PROBE PRECONDITION perwindow-spawn: held (pid 812 window 41)");
    EXPECT_EQ(lines.back(), "PER-WINDOW CONCEAL PROBE: OK");
    EXPECT_EQ(lines.size(), 11u);
    const std::vector<std::string> events{"end 812", "exit 0"};
    EXPECT_EQ(recorded.events, events);
}

TEST_F(PerWindowConcealRun, ListsEveryFailureInTheOrderReported) {
    window.concealAfter.reset();
    window.reportsMinimized = false;
    window.writeCode = -25200;
    settle(perWindowConceal(services()));
    EXPECT_EQ(recorded.lines().back(),
              "PER-WINDOW CONCEAL PROBE: FAIL perwindow-minimize-conceals,perwindow-minimize-"
              "reports-minimized,perwindow-park-write-is-accepted");
    const std::vector<std::string> events{"end 812", "exit 1"};
    EXPECT_EQ(recorded.events, events);
}

// The run over the simulated desktop: a disposable editor whose File > New opens its window,
// minimized and parked through its element, judged by the desktop's on-screen list.
class PerWindowConcealOverADesktop : public vorlane::test_support::ExecutorFixture {
protected:
    std::shared_ptr<platform::SimulatedDesktop> simulated = platform::SimulatedDesktop::create();
    RecordedOutput recorded;
    std::vector<std::int32_t> launched;
    bool opensWindow = true;

    bool launch() {
        const std::int32_t pid = 600 + static_cast<std::int32_t>(launched.size());
        simulated->addApplication(pid, std::string(editorBundleID));
        launched.push_back(pid);
        const auto bar = simulated->menuBar(pid);
        const auto item = simulated->addElement(bar, "AXMenuBarItem", "File", {});
        const auto menu = simulated->addElement(item, "AXMenu", "File", {});
        const auto row = simulated->addElement(menu, "AXMenuItem", "New", {"AXPress"});
        const std::weak_ptr<platform::SimulatedDesktop> weak = simulated;
        const bool opens = opensWindow;
        simulated->setPressEffect(row, [weak, pid, opens] {
            const auto held = weak.lock();
            if (held && opens) {
                platform::SimulatedWindowDescription window;
                window.pid = pid;
                window.title = "Untitled";
                window.bounds = Rect{Point{120.0, 87.5}, Size{500.0, 400.0}};
                held->focusWindow(held->addWindow(window));
            }
        });
        return true;
    }

    std::vector<std::string> run() {
        simulated->setCurrentSpace(simulated->addDesktopSpace());
        const auto desktop = simulated->services();
        LiveDesktop live{desktop, std::make_shared<WindowEnumeration>(desktop),
                         std::make_shared<SpaceEnumeration>(desktop.spaces)};
        DesktopActivationServices services{
            live,
            std::make_shared<vorlane::test_support::FixedGrants>(),
            DisposableWindowSpawner(
                simulated,
                [this](const std::string&, const std::optional<std::string>&) { return launch(); },
                executor),
            desktopEditorWindowSteps(live),
            &executor,
            recorded.output()};
        const std::function<Rect()> screens = [] {
            return Rect{Point{0.0, 0.0}, Size{1440.0, 900.0}};
        };
        auto task = perWindowConcealOverDesktop(std::move(services), screens);
        executor.runUntilIdle();
        for (int steps = 0; !task.isReady() && executor.nextDueTime() && steps < 100000; ++steps) {
            executor.advanceTo(*executor.nextDueTime());
        }
        EXPECT_TRUE(task.isReady());
        return recorded.lines();
    }

    bool anyLaunchedRuns() const {
        return std::any_of(launched.begin(), launched.end(), [this](std::int32_t pid) {
            return simulated->runningApplication(pid).has_value();
        });
    }
};

TEST_F(PerWindowConcealOverADesktop, ConcealsByMinimizingOnlyAndEndsTheHelper) {
    const auto lines = run();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_TRUE(lines[0].starts_with("PROBE PRECONDITION perwindow-spawn: held (pid 600 window "));
    EXPECT_EQ(lines[1],
              "PROBE perwindow-minimize-conceals: OK (left the on-screen list after 0ms)");
    EXPECT_EQ(lines[2], "PROBE perwindow-minimize-reports-minimized: OK");
    EXPECT_EQ(lines[4], "PROBE perwindow-minimize-restores: OK (returned after 0ms)");
    EXPECT_EQ(lines[6], "PROBE perwindow-park-write-is-accepted: OK (AXError 0, asked for x=4440)");
    EXPECT_EQ(lines[8], "MEASURE park-conceals-at-all: MISSES (a moved window stays in the CG "
                        "on-screen list, so it is relocated, never concealed)");
    EXPECT_EQ(lines[9], "PROBE perwindow-park-restores-exactly: OK (back to Optional((120.0, "
                        "87.5)) from (120.0, 87.5))");
    EXPECT_EQ(lines[10], "PER-WINDOW CONCEAL PROBE: OK");
    EXPECT_EQ(recorded.exits, std::vector<int>{0});
    EXPECT_FALSE(anyLaunchedRuns());
}

TEST_F(PerWindowConcealOverADesktop, WithoutAGenuineWindowFailsTheSpawnAfterFourLaunches) {
    opensWindow = false;
    const auto lines = run();
    EXPECT_EQ(launched.size(), 4u);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2],
              "PROBE perwindow-spawn: FAIL (could not spawn a disposable helper)");
    EXPECT_EQ(lines.back(), "PER-WINDOW CONCEAL PROBE: FAIL perwindow-spawn");
    EXPECT_FALSE(anyLaunchedRuns());
}

} // namespace
} // namespace vorlane::probes
