// The two probes of activation across desktops on the simulated desktop and virtual time: the
// choice of home and target, the runs' readings and verdicts under both activation policies,
// the refusals with one desktop, the aborts, and that every editor instance they launched ends.
#include "Probes/ApplicationVerbs/CrossSpaceCompetingActivateProbe.h"
#include "Probes/ApplicationVerbs/DesktopSwitchOnActivateProbe.h"

#include "Hosting/World/WindowEnumeration.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "tests/Hosting/Services/LiveServicesFixture.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;
using platform::SimulatedDesktop;

struct ChoiceCase {
    std::string name;
    std::vector<ProbeSpaceEntry> spaces;
    std::optional<std::string> home;
    std::vector<std::string> userDesktops;
    std::optional<std::string> target;
    std::optional<std::string_view> refusal;
    int failedStatus;
};

ProbeSpaceEntry desktop(std::string id) {
    return ProbeSpaceEntry{std::move(id), 0, false, std::nullopt, std::nullopt};
}

ProbeSpaceEntry fullScreen(std::string id) {
    return ProbeSpaceEntry{std::move(id), 4, true, 7u, 41};
}

TEST(DesktopActivationChoice, TakesTheFirstOtherUserDesktopOrRefusesInTheirOrder) {
    const std::vector<ChoiceCase> cases = {
        {"one desktop", {desktop("1")}, "1", {"1"}, std::nullopt, fewerThanTwoUserDesktops, 2},
        {"one desktop beside a full-screen Space",
         {desktop("1"), fullScreen("9")},
         "1",
         {"1"},
         std::nullopt,
         fewerThanTwoUserDesktops,
         2},
        {"starting on a full-screen Space",
         {desktop("1"), fullScreen("9"), desktop("2")},
         "9",
         {"1", "2"},
         std::nullopt,
         notStartingOnAUserDesktop,
         1},
        {"an unreadable current desktop",
         {desktop("1"), desktop("2")},
         std::nullopt,
         {"1", "2"},
         std::nullopt,
         notStartingOnAUserDesktop,
         1},
        {"the same desktop listed twice",
         {desktop("1"), desktop("1")},
         "1",
         {"1", "1"},
         std::nullopt,
         noSecondDesktop,
         1},
        {"home first",
         {desktop("1"), desktop("2"), desktop("3")},
         "1",
         {"1", "2", "3"},
         "2",
         {},
         1},
        {"home not first",
         {desktop("1"), fullScreen("9"), desktop("2"), desktop("3")},
         "3",
         {"1", "2", "3"},
         "1",
         {},
         1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto choice = chooseActivationDesktops(each.spaces, each.home);
        EXPECT_EQ(choice.userDesktops, each.userDesktops);
        EXPECT_EQ(choice.target, each.target);
        EXPECT_EQ(choice.refusal, each.refusal);
        EXPECT_EQ(failedRunStatus(choice.refusal), each.failedStatus);
    }
}

TEST(DesktopActivationText, WritesOptionalsAndListsAsTheProbeLinesRead) {
    EXPECT_EQ(optionalDescription(std::string("2")), "Optional(\"2\")");
    EXPECT_EQ(optionalDescription(std::nullopt), "nil");
    EXPECT_EQ(listDescription({}), "[]");
    EXPECT_EQ(listDescription({"1", "2"}), "[\"1\", \"2\"]");
    EXPECT_EQ(optionalListDescription({std::string("1"), std::nullopt}), "[Optional(\"1\"), nil]");
    EXPECT_EQ(joinedNames({"a", "b", "a"}), "a,b,a");
}

constexpr const char* editor = "app.vorlane.fixture.editor";

class DesktopActivationProbes : public vorlane::test_support::ExecutorFixture {
protected:
    std::shared_ptr<SimulatedDesktop> simulated = SimulatedDesktop::create();
    std::vector<std::int64_t> desktops;
    std::int32_t nextPID = 500;
    std::vector<std::int32_t> launched;
    // Whether new instances decline a polite quit.
    bool declineQuit = false;
    std::ostringstream out;
    std::optional<int> status;
    // Told each activation of an editor instance once it happened.
    std::function<void(std::int32_t pid)> onActivated;
    std::shared_ptr<platform::Disposable> observation;

    void stage(int count, bool activationMoves) {
        for (int index = 0; index < count; ++index) {
            desktops.push_back(simulated->addDesktopSpace());
        }
        simulated->setCurrentSpace(desktops.front());
        simulated->setActivationMovesToWindowDesktop(activationMoves);
        observation = simulated->observe([this](const platform::WorkspaceEvent& event) {
            if (event.kind == platform::WorkspaceEventKind::activated && event.application &&
                onActivated) {
                onActivated(event.application->pid);
            }
        });
    }

    // A new editor instance whose File > New opens a window on the current desktop.
    bool launch() {
        const auto pid = nextPID++;
        simulated->addApplication(pid, std::string(editor));
        simulated->setDeclinesTermination(pid, declineQuit);
        launched.push_back(pid);
        const auto bar = simulated->menuBar(pid);
        const auto item = simulated->addElement(bar, "AXMenuBarItem", "File", {});
        const auto menu = simulated->addElement(item, "AXMenu", "File", {});
        const auto row = simulated->addElement(menu, "AXMenuItem", "New", {"AXPress"});
        const std::weak_ptr<SimulatedDesktop> weak = simulated;
        simulated->setPressEffect(row, [weak, pid] {
            if (const auto held = weak.lock()) {
                platform::SimulatedWindowDescription window;
                window.pid = pid;
                window.title = "Untitled";
                held->focusWindow(held->addWindow(window));
            }
        });
        return true;
    }

    DesktopActivationServices services() {
        const auto desktopServices = simulated->services();
        LiveDesktop live{desktopServices, std::make_shared<WindowEnumeration>(desktopServices),
                         std::make_shared<SpaceEnumeration>(desktopServices.spaces)};
        ProbeOutput output;
        output.out = &out;
        output.endProcess = [this](int code) { status = code; };
        return DesktopActivationServices{
            live,
            std::make_shared<vorlane::test_support::FixedGrants>(),
            DisposableWindowSpawner(
                simulated,
                [this](const std::string&, const std::optional<std::string>&) { return launch(); },
                executor),
            desktopEditorWindowSteps(live),
            &executor,
            output};
    }

    void settle(platform::Task<void> task) {
        executor.runUntilIdle();
        for (int steps = 0; !task.isReady() && executor.nextDueTime() && steps < 100000; ++steps) {
            executor.advanceTo(*executor.nextDueTime());
        }
        ASSERT_TRUE(task.isReady());
        task.result();
    }

    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            result.push_back(line);
        }
        return result;
    }

    bool printed(const std::string& line) const {
        const auto all = lines();
        return std::find(all.begin(), all.end(), line) != all.end();
    }

    std::string id(std::size_t index) const { return std::to_string(desktops.at(index)); }

    bool anyLaunchedRuns() const {
        return std::any_of(launched.begin(), launched.end(), [this](std::int32_t pid) {
            return simulated->runningApplication(pid).has_value();
        });
    }
};

TEST_F(DesktopActivationProbes, WithOneDesktopBothRefuseWithTheirLinesAndStatusTwo) {
    stage(1, true);
    settle(crossSpaceCompetingActivation(services()));
    EXPECT_EQ(lines(),
              (std::vector<std::string>{
                  "user desktops: [\"" + id(0) + "\"]",
                  "PROBE cross-space-preflight: FAIL (fewer than 2 user desktops enumerated)",
                  "CROSS SPACE COMPETING ACTIVATE PROBE: FAIL "
                  "cross-space-preflight,cross-space-preflight"}));
    EXPECT_EQ(status, 2);

    out.str("");
    status.reset();
    settle(desktopSwitchOnActivation(services()));
    EXPECT_EQ(lines(),
              (std::vector<std::string>{
                  "user desktops: [\"" + id(0) + "\"]",
                  "PROBE desktop-switch-preflight: FAIL (fewer than 2 user desktops enumerated)",
                  "DESKTOP SWITCH PROBE: FAIL desktop-switch-preflight"}));
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(launched.empty());
}

TEST_F(DesktopActivationProbes, StartingOnAFullScreenSpaceFailsThePreflightWithStatusOne) {
    stage(2, true);
    platform::SimulatedWindowDescription window;
    simulated->addApplication(41, std::string("app.vorlane.fixture.viewer"));
    window.pid = 41;
    simulated->setFullScreen(simulated->addWindow(window), true);
    settle(desktopSwitchOnActivation(services()));
    EXPECT_TRUE(printed("PROBE desktop-switch-preflight: FAIL (not starting on a user desktop)"));
    EXPECT_EQ(lines().back(), "DESKTOP SWITCH PROBE: FAIL desktop-switch-preflight");
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(launched.empty());
}

struct PolicyCase {
    bool activationMoves;
    std::string onActivate;
    std::string_view verdict;
    std::string finalLine;
    int status;
};

TEST_F(DesktopActivationProbes, TheDesktopSwitchProbeReportsWhetherActivationCarriesTheDisplay) {
    // The lines name the desktops as the simulated desktop numbers them: 1 and 2.
    const std::vector<PolicyCase> cases = {
        {true, "PROBE desktop-switch-on-activate: YES (current Optional(\"1\"), home 1)",
         activationDragsVerdict, "DESKTOP SWITCH PROBE: OK", 0},
        // A desktop that holds the display is the window manager's choice, not the bar's fault.
        {false, "PROBE desktop-switch-on-activate: NO (current Optional(\"2\"), home 1)",
         activationStaysVerdict, "DESKTOP SWITCH PROBE: OK", 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.activationMoves);
        simulated = SimulatedDesktop::create();
        desktops.clear();
        launched.clear();
        out.str("");
        status.reset();
        stage(2, each.activationMoves);
        ASSERT_EQ(id(0), "1");
        settle(desktopSwitchOnActivation(services()));
        const auto all = lines();
        ASSERT_EQ(launched.size(), 1u);
        EXPECT_EQ(all.front(), "user desktops: [\"1\", \"2\"]");
        EXPECT_TRUE(printed("PROBE desktop-switch-setup: OK (current Optional(\"2\"))"));
        EXPECT_TRUE(printed("AX frontmost write error: 0"));
        EXPECT_TRUE(printed(each.onActivate));
        EXPECT_TRUE(printed(std::string(each.verdict)));
        EXPECT_EQ(all.back(), each.finalLine);
        EXPECT_EQ(status, each.status);
        // Back home, with the instance it launched ended.
        EXPECT_EQ(simulated->currentSpace(), desktops.front());
        EXPECT_FALSE(anyLaunchedRuns());
    }
}

TEST_F(DesktopActivationProbes, AnInstanceThatDeclinesToQuitIsForcedTwoSecondsLater) {
    stage(2, true);
    declineQuit = true;
    settle(desktopSwitchOnActivation(services()));
    ASSERT_EQ(launched.size(), 1u);
    std::vector<std::string> ends;
    for (const auto& action : simulated->actions()) {
        if (action.verb == "terminate" || action.verb == "forceTerminate") {
            ends.push_back(action.verb + " " + action.target);
        }
    }
    const std::string instance = "application " + std::to_string(launched.front());
    EXPECT_EQ(ends,
              (std::vector<std::string>{"terminate " + instance, "forceTerminate " + instance}));
    EXPECT_FALSE(anyLaunchedRuns());
    EXPECT_EQ(lines().back(), "DESKTOP SWITCH PROBE: OK");
    EXPECT_EQ(status, 0);
}

TEST_F(DesktopActivationProbes, ADesktopThatNeverSwitchesFailsTheSetupAndLeavesActivationUnread) {
    stage(2, true);
    simulated->setSpaceSwitchAvailable(false);
    settle(desktopSwitchOnActivation(services()));
    EXPECT_TRUE(printed("PROBE desktop-switch-setup: FAIL (current Optional(\"1\"))"));
    EXPECT_TRUE(printed(
        "PROBE desktop-switch-on-activate: UNMEASURED (setup never reached the target desktop)"));
    EXPECT_FALSE(printed("AX frontmost write error: 0"));
    EXPECT_EQ(lines().back(), "DESKTOP SWITCH PROBE: FAIL desktop-switch-setup");
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(anyLaunchedRuns());
}

TEST_F(DesktopActivationProbes, FiveRunsThatHoldOnTheTargetPassUnderEitherPolicy) {
    for (const bool moves : {true, false}) {
        SCOPED_TRACE(moves);
        simulated = SimulatedDesktop::create();
        desktops.clear();
        launched.clear();
        out.str("");
        status.reset();
        stage(3, moves);
        settle(crossSpaceCompetingActivation(services()));
        const auto all = lines();
        ASSERT_EQ(launched.size(), 2u);
        EXPECT_EQ(all.front(), "user desktops: [\"1\", \"2\", \"3\"]");
        EXPECT_TRUE(
            printed("PROBE PRECONDITION cross-space-reach-target: held (current Optional(\"2\"))"));
        EXPECT_TRUE(printed("PROBE cross-space-setup-home: OK (current Optional(\"1\"))"));
        EXPECT_TRUE(printed("run 5: raw current at [0, 0.5s, 1s, 2s] = [Optional(\"2\"), "
                            "Optional(\"2\"), Optional(\"2\"), Optional(\"2\")]"));
        EXPECT_TRUE(printed("PROBE cross-space-summary: OK (5/5 runs held on the target Space)"));
        EXPECT_EQ(all.back(), "CROSS SPACE COMPETING ACTIVATE PROBE: OK");
        EXPECT_EQ(status, 0);
        EXPECT_EQ(simulated->currentSpace(), desktops.front());
        EXPECT_FALSE(anyLaunchedRuns());
    }
}

struct RunCase {
    std::string name;
    // What the desktop does once the raised window's application is active.
    std::function<void(std::shared_ptr<SimulatedDesktop> desktop,
                       platform::ManualExecutor& executor, std::int64_t home, std::int64_t target)>
        afterActivation;
    std::string readings;
    bool holds;
};

TEST_F(DesktopActivationProbes, ARunIsJudgedByWhereTheDisplayIsTwoSecondsAfterTheRaise) {
    const std::vector<RunCase> cases = {
        {"back home at 1.5 s",
         [](std::shared_ptr<SimulatedDesktop> desktop, platform::ManualExecutor& executor,
            std::int64_t home, std::int64_t) {
             executor.schedule(1500ms, [desktop, home] { desktop->setCurrentSpace(home); });
         },
         "[Optional(\"2\"), Optional(\"2\"), Optional(\"2\"), Optional(\"1\")]", false},
        {"on the target only from 1.5 s",
         [](std::shared_ptr<SimulatedDesktop> desktop, platform::ManualExecutor& executor,
            std::int64_t home, std::int64_t target) {
             desktop->setCurrentSpace(home);
             executor.schedule(1500ms, [desktop, target] { desktop->setCurrentSpace(target); });
         },
         "[Optional(\"1\"), Optional(\"1\"), Optional(\"1\"), Optional(\"2\")]", true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        simulated = SimulatedDesktop::create();
        desktops.clear();
        launched.clear();
        out.str("");
        status.reset();
        stage(2, false);
        // Only the member's activations during the runs, which begin once the setup has
        // brought the display home again.
        onActivated = [&](std::int32_t pid) {
            const bool runsBegan = out.str().find("cross-space-setup-home") != std::string::npos;
            if (runsBegan && pid == launched.back()) {
                each.afterActivation(simulated, executor, desktops.front(), desktops.at(1));
            }
        };
        settle(crossSpaceCompetingActivation(services()));
        EXPECT_TRUE(printed("PROBE cross-space-run-1: " + std::string(each.holds ? "OK" : "FAIL") +
                            " (readings " + each.readings + ", target 2)"));
        EXPECT_TRUE(printed(
            "PROBE cross-space-summary: " + std::string(each.holds ? "OK (5/5" : "FAIL (0/5") +
            " runs held on the target Space)"));
        EXPECT_EQ(status, each.holds ? 0 : 1);
        EXPECT_FALSE(anyLaunchedRuns());
        onActivated = nullptr;
    }
}

TEST_F(DesktopActivationProbes, ATargetNeverReachedAbortsAfterEndingTheCompetitor) {
    stage(2, false);
    simulated->setSpaceSwitchAvailable(false);
    settle(crossSpaceCompetingActivation(services()));
    EXPECT_TRUE(
        printed("PROBE PRECONDITION cross-space-spawn-competitor: held (pid 500 window 1)"));
    EXPECT_TRUE(printed("PROBE cross-space-reach-target: FAIL (current Optional(\"1\"))"));
    EXPECT_EQ(lines().back(), "CROSS SPACE COMPETING ACTIVATE PROBE: FAIL "
                              "cross-space-reach-target,cross-space-reach-target");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(launched.size(), 1u);
    EXPECT_FALSE(anyLaunchedRuns());
}

} // namespace
} // namespace vorlane::probes
