// The launch and activate probe run whole on the simulated desktop, on virtual time: with a
// launch that takes its time every leg holds; with one that is over before the call's follower
// runs, the order leg fails; with the target already running nothing of it is touched. The
// refusing application's entry and private folder are gone afterwards.
#include "Probes/ApplicationVerbs/AppLaunchActivateProbe.h"

#include "Hosting/Services/InstalledApplicationIndex.h"
#include "Hosting/Stores/SupportDirectory.h"
#include "Platform/Simulated/SimulatedApplicationDirectory.h"
#include "Platform/Simulated/SimulatedDesktopStage.h"
#include "Vorlane/Wiring/ProgramBarBase.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void restoreVariable(const char* name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

class AppLaunchActivateRunTest : public test_support::ProbeKitSuite {
protected:
    void SetUp() override {
        ProbeKitSuite::SetUp();
        fs::create_directories(dataHome);
        fs::create_directories(temporary);
        ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        ::setenv("TMPDIR", temporary.c_str(), 1);
        SupportDirectory::setTestOverrideURL(scratch.path());
        setProgramBarBaseMaker([this]() -> std::optional<ProgramBarBase> {
            auto made = base();
            made.applications = directory;
            made.inputs.installedApplications =
                InstalledApplicationIndex::create(directory, worker, executor);
            made.inputs.workspace = desktop;
            return made;
        });
    }
    void TearDown() override {
        setProgramBarBaseMaker({});
        SupportDirectory::setTestOverrideURL(previousRoot);
        restoreVariable("XDG_DATA_HOME", previousDataHome);
        restoreVariable("TMPDIR", previousTemporary);
        ProbeKitSuite::TearDown();
    }

    // Stages the desktop, runs the probe until it ends (bounded) and answers its lines.
    std::vector<std::string> runProbe(std::string_view stageText) {
        const std::vector<std::uint8_t> bytes(stageText.begin(), stageText.end());
        platform::SimulatedDesktopStage::read(bytes).applyTo(*desktop, directory.get());
        ProbeRun run;
        run.launch = test_support::launchOf({{std::string(appLaunchVariable), "1"}});
        run.output = recorded.output();
        run.executor = &executor;
        run.desktop = desktop->services();
        run.tag = "APP-LAUNCH";
        runAppLaunchActivateProbe(run);
        for (int step = 0; step < 4000 && recorded.exits.empty(); ++step) {
            executor.runUntilIdle();
            if (recorded.exits.empty()) {
                executor.advanceBy(50ms);
            }
        }
        return recorded.lines();
    }

    // The verdict word of each criterion line, by criterion.
    static std::map<std::string, std::string> verdicts(const std::vector<std::string>& lines) {
        std::map<std::string, std::string> found;
        for (const auto& line : lines) {
            const auto colon = line.find(": ");
            if (line.rfind("PROBE ", 0) == 0 && colon != std::string::npos) {
                const auto end = line.find(' ', colon + 2);
                found[line.substr(6, colon - 6)] = line.substr(colon + 2, end - colon - 2);
            }
        }
        return found;
    }

    const std::optional<std::string> previousDataHome = variable("XDG_DATA_HOME");
    const std::optional<std::string> previousTemporary = variable("TMPDIR");
    const std::optional<fs::path> previousRoot = SupportDirectory::testOverrideURL();
    const fs::path dataHome = scratch.path() / "xdg-data";
    const fs::path temporary = scratch.path() / "tmp";
    std::shared_ptr<platform::SimulatedApplicationDirectory> directory =
        platform::SimulatedApplicationDirectory::create();
    test_support::RecordedOutput recorded;
};

constexpr std::string_view slowLaunch = R"({
  "applications": [{"pid": 42, "bundleID": "app.vorlane.fixture.files",
                    "windows": [{"title": "Home"}]}],
  "frontmost": 42,
  "installed": [{"id": "app.vorlane.fixture.launch", "launchLatency": 0.6,
                 "comesForward": true}]
})";

TEST_F(AppLaunchActivateRunTest, ALaunchThatTakesItsTimeHoldsEveryLeg) {
    const auto lines = runProbe(slowLaunch);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "APP LAUNCH ACTIVATE PROBE: OK") << ::testing::PrintToString(lines);
    const std::map<std::string, std::string> expected = {
        {"ac1", "OK"}, {"ac5", "OK"}, {"ac2", "OK"}, {"ac3", "OK"}, {"ac4", "OK"}};
    EXPECT_EQ(verdicts(lines), expected) << ::testing::PrintToString(lines);
    EXPECT_EQ(recorded.exits, std::vector<int>{0});
    // Every instance the probe brought up has ended; the user's application still runs.
    for (const auto& application : desktop->runningApplications()) {
        EXPECT_NE(application.bundleID, std::string(launchTargetID));
    }
    EXPECT_TRUE(desktop->runningApplication(42));
    // The refusing application is gone again, its private folder too.
    EXPECT_FALSE(fs::exists(dataHome / "applications" / "app.vorlane.probe.refuses.desktop"));
    EXPECT_TRUE(vorlane::test_support::ScratchFolder::namesIn(temporary).empty());
}

TEST_F(AppLaunchActivateRunTest, ALaunchOverBeforeTheCallsFollowerRunsFailsTheOrderLeg) {
    // Staged to run at once: the application runs before the marker's turn comes.
    const auto lines = runProbe(R"({
      "installed": [{"id": "app.vorlane.fixture.launch", "comesForward": true}]
    })");
    EXPECT_EQ(verdicts(lines)["ac5"], "FAIL") << ::testing::PrintToString(lines);
    EXPECT_EQ(verdicts(lines)["ac1"], "OK");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "APP LAUNCH ACTIVATE PROBE: FAIL ac5");
    EXPECT_EQ(recorded.exits, std::vector<int>{1});
}

TEST_F(AppLaunchActivateRunTest, ATargetAlreadyRunningIsNeverTouched) {
    const auto lines = runProbe(R"({
      "applications": [{"pid": 77, "bundleID": "app.vorlane.fixture.launch"}],
      "installed": [{"id": "app.vorlane.fixture.launch"}]
    })");
    const std::string running =
        " (the disposable target already running before the probe started, not touching it)";
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "PROBE ac1: SKIP" + running);
    EXPECT_EQ(lines[1], "PROBE ac2: SKIP" + running);
    EXPECT_EQ(lines[2], "PROBE ac5: SKIP" + running);
    EXPECT_EQ(verdicts(lines)["ac3-still-responds"], "SKIP");
    EXPECT_EQ(verdicts(lines)["ac4-still-responds"], "SKIP");
    EXPECT_EQ(lines.back(), "APP LAUNCH ACTIVATE PROBE: OK "
                            "unmeasured=ac1,ac2,ac5,ac3-still-responds,ac4-still-responds");
    EXPECT_TRUE(desktop->runningApplication(77));
    for (const auto& action : desktop->actions()) {
        EXPECT_NE(action.target, "application 77") << action.verb;
    }
    const auto& launches = directory->launches();
    EXPECT_EQ(std::count(launches.begin(), launches.end(), std::string(launchTargetID)), 0)
        << "the running target is never launched again";
    EXPECT_EQ(recorded.events, std::vector<std::string>{"exit 0"});
}

} // namespace
} // namespace vorlane::probes
