// The keep on the bar probe run whole on the simulated desktop, on virtual time: over the
// program's own bar every criterion holds and the helper it launched is gone at the end; with a
// fixture editor already running it drives nothing and ends unmeasured.
#include "Probes/ApplicationVerbs/ApplicationKeepProbe.h"

#include "Hosting/Verbs/ApplicationVerbsMenu.h"
#include "Platform/Simulated/SimulatedApplicationDirectory.h"
#include "Platform/Simulated/SimulatedDesktopStage.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Vorlane/Wiring/ProgramBarBase.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <string_view>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;

class ApplicationKeepRunTest : public test_support::ProbeKitSuite {
protected:
    void SetUp() override {
        ProbeKitSuite::SetUp();
        setProgramBarBaseMaker([this]() -> std::optional<ProgramBarBase> {
            auto made = base();
            made.applications = directory;
            // The application commands, as the program loads them, over this desktop.
            made.inputs.applicationState = [desktop = desktop](const std::string& bundleID) {
                ApplicationVerbsMenu::ApplicationState state;
                for (const auto& application : desktop->runningApplications()) {
                    state.isRunning = state.isRunning || application.bundleID == bundleID;
                }
                return state;
            };
            return made;
        });
    }
    void TearDown() override {
        setProgramBarBaseMaker({});
        ProbeKitSuite::TearDown();
    }

    std::vector<std::string> runProbe(std::string_view stageText) {
        const std::vector<std::uint8_t> bytes(stageText.begin(), stageText.end());
        platform::SimulatedDesktopStage::read(bytes).applyTo(*desktop, directory.get());
        ProbeRun run;
        run.launch = test_support::launchOf({{std::string(applicationKeepVariable), "1"}});
        run.output = recorded.output();
        // The finish restores what the isolation redirected, as the program's output does.
        run.output.restoreStores = [this] {
            recorded.events.push_back("restore");
            clearProbeStoreOverrides();
        };
        run.executor = &executor;
        run.desktop = desktop->services();
        run.tag = "APPLICATION-KEEP";
        runApplicationKeepProbe(run);
        for (int step = 0; step < 4000 && recorded.exits.empty(); ++step) {
            executor.runUntilIdle();
            if (recorded.exits.empty()) {
                executor.advanceBy(50ms);
            }
        }
        return recorded.lines();
    }

    std::shared_ptr<platform::SimulatedApplicationDirectory> directory =
        platform::SimulatedApplicationDirectory::create();
    test_support::RecordedOutput recorded;
};

TEST_F(ApplicationKeepRunTest, EveryCriterionHoldsOverTheProgramsOwnBar) {
    const auto lines = runProbe(R"({
      "installed": [{"id": "app.vorlane.fixture.editor", "launchLatency": 0.3}]
    })");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "OK APPLICATION-KEEP every driven criterion held. unmeasured: none")
        << ::testing::PrintToString(lines);
    std::vector<std::string> criteria;
    std::vector<std::string> preconditions;
    for (const auto& line : lines) {
        if (line.rfind("PROBE PRECONDITION ", 0) == 0) {
            preconditions.push_back(line);
        } else if (line.rfind("PROBE ", 0) == 0 && line.rfind("PROBE FACT ", 0) != 0) {
            criteria.push_back(line.substr(6, line.find(':') - 6));
            EXPECT_NE(line.find(": OK"), std::string::npos) << line;
        }
    }
    // The helper's spawn is what the criteria need, not one of them.
    ASSERT_EQ(preconditions.size(), 1u);
    EXPECT_TRUE(preconditions.front().starts_with("PROBE PRECONDITION spawn: held (pid "))
        << preconditions.front();
    EXPECT_EQ(criteria,
              (std::vector<std::string>{
                  "ac1-a-running-applications-menu-carries-the-keep-row",
                  "ac1-choosing-it-adds-the-application-to-the-launchers-membership",
                  "ac8-a-kept-applications-row-names-taking-it-off-in-the-keep-rows-place",
                  "ac8-the-row-carries-no-state-mark-a-person-would-have-to-read",
                  "ac2-the-kept-application-stays-on-the-bar-after-it-quits",
                  "ac3-a-kept-applications-item-carries-the-counterpart-row",
                  "ac3-choosing-it-removes-the-pin",
                  "ac4-the-application-no-longer-kept-leaves-the-bar",
                  "ac5-the-pin-survives-a-relaunch-of-vorlane-itself",
                  "ac7-the-row-turned-off-leaves-no-row",
                  "ac7-and-no-gap-where-it-was",
                  "the-kept-application-reaches-no-written-configuration",
                  "the-kept-application-reaches-the-bars-own-state-file",
              }));
    EXPECT_EQ(recorded.exits, std::vector<int>{0});
    // The helper quit during the run: nothing was left to force at the finish.
    EXPECT_EQ(recorded.events, (std::vector<std::string>{"restore", "exit 0"}));
    for (const auto& application : desktop->runningApplications()) {
        EXPECT_NE(application.bundleID, std::string("app.vorlane.fixture.editor"));
    }
}

TEST_F(ApplicationKeepRunTest, AnEditorAlreadyRunningDrivesNothing) {
    const auto lines = runProbe(R"({
      "applications": [{"pid": 31, "bundleID": "app.vorlane.fixture.editor"}],
      "installed": [{"id": "app.vorlane.fixture.editor"}]
    })");
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind("PROBE every-live-leg: UNMEASURED (", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("UNMEASURED APPLICATION-KEEP ", 0), 0u) << lines[1];
    EXPECT_EQ(recorded.exits, std::vector<int>{2});
    EXPECT_TRUE(directory->launches().empty());
    EXPECT_TRUE(desktop->runningApplication(31));
    EXPECT_FALSE(probeScratchRoot()) << "nothing was isolated";
}

} // namespace
} // namespace vorlane::probes
