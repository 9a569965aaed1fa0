// The two history checks beside a running bar, run whole on virtual time over a fixture bar of
// the program's own composition: every step is walked to its verdict, the pictures land in the
// named folder, and the stores the checks began with keep their bytes.
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Versions/HistoryPageLiveProbe.h"
#include "Probes/Versions/LegacyHistoryApplyProbe.h"
#include "Vorlane/Controller/ShellFacingPorts.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;

class HistoryLiveHookRun : public test_support::ProbeKitSuite {
protected:
    void SetUp() override {
        ProbeKitSuite::SetUp();
        // The checks' scratch files go to the temporary folder: this test's own.
        if (const char* kept = std::getenv("TMPDIR")) {
            keptTemporary_ = kept;
        }
        std::filesystem::create_directories(scratch.path() / "tmp");
        ::setenv("TMPDIR", (scratch.path() / "tmp").c_str(), 1);
    }
    void TearDown() override {
        if (bar) {
            tearDownProbeBar(bar);
        }
        bar.reset();
        if (keptTemporary_) {
            ::setenv("TMPDIR", keptTemporary_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        ProbeKitSuite::TearDown();
    }

    // A started fixture bar whose live item size is 40, so the dock-like preset (44) changes it.
    void startBar() {
        bar = settle(makeProbeBarController(fixture.windows, fixture.spaces, true, stage()));
        ASSERT_NE(bar, nullptr);
        auto live = inspection::liveConfiguration(*bar);
        ASSERT_TRUE(live);
        live->config.chrome.itemSize = 40;
        driving::applyConfiguration(*bar, *live, true);
        for (int step = 0; step < 40; ++step) {
            executor.runUntilIdle();
            executor.advanceBy(50ms);
        }
        const auto applied = inspection::liveConfiguration(*bar);
        ASSERT_TRUE(applied);
        ASSERT_EQ(applied->config.chrome.itemSize, 40);
        driving::saveConfigurationNow(*bar);
    }

    ProbeRun probeRun(std::map<std::string, std::string> environment) {
        ProbeRun run;
        run.launch = test_support::launchOf(std::move(environment));
        run.output = recorded.output();
        run.executor = &executor;
        run.bar = bar;
        return run;
    }

    // The check's 700 ms waits on virtual time, stepped until it ends the process (bounded).
    void runToVerdict() {
        for (int step = 0; step < 4000 && recorded.exits.empty(); ++step) {
            executor.runUntilIdle();
            if (recorded.exits.empty()) {
                executor.advanceBy(50ms);
            }
        }
        ASSERT_FALSE(recorded.exits.empty()) << recorded.out.str();
    }

    std::vector<std::string> failedLines() const {
        std::vector<std::string> failed;
        for (const auto& line : recorded.lines()) {
            if (line.starts_with("PROBE ") && line.find(": FAIL") != std::string::npos) {
                failed.push_back(line);
            }
        }
        return failed;
    }

    test_support::FixtureServices fixture;
    std::shared_ptr<BarController> bar;
    test_support::RecordedOutput recorded;

private:
    std::optional<std::string> keptTemporary_;
};

TEST_F(HistoryLiveHookRun, ThePageCheckWalksEveryStepAndFailsOnlyOnTheMissingGroups) {
    startBar();
    const auto pictures = scratch.path() / "pictures";
    runHistoryPageLiveProbe(
        probeRun({{std::string(historyPageVariable), ""},
                  {std::string(historyPageEvidenceVariable), pictures.string()}}));
    runToVerdict();
    // The fixture bar keeps no user group: that criterion fails and the run goes on.
    EXPECT_EQ(failedLines(),
              (std::vector<std::string>{"PROBE history-page-real-roster-present: FAIL (groups=0)"}))
        << recorded.out.str();
    const auto lines = recorded.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "HISTORY PAGE LIVE PROBE: FAIL (history-page-real-roster-present)");
    EXPECT_EQ(recorded.exits, (std::vector<int>{1}));
    for (const auto* line :
         {"PROBE history-page-lists-both-entries: OK (rows=2 captured=true)",
          "PROBE history-page-preview-applies-live: OK (itemSize=40.0)",
          "PROBE history-page-ac3-switching-rows-switches-the-preview: OK (itemSize=44.0)",
          "PROBE history-page-apply-persists-entry-a: OK (itemSize=Optional(40.0))",
          "PROBE history-page-ac6-deinit-with-no-apply-or-cancel-reverts: OK (applied=40.0 "
          "previewed=44.0 afterRelease=40.0)",
          "PROBE history-page-real-history-dir-untouched: OK"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n"
                                                                            << recorded.out.str();
    }
    for (const auto* name : {"history-listing.png", "bar-during-second-preview.png"}) {
        EXPECT_TRUE(std::filesystem::exists(pictures / name)) << name;
    }
}

TEST_F(HistoryLiveHookRun, TheLegacyCheckReadsTheOldKeysAndPasses) {
    startBar();
    runLegacyHistoryApplyProbe(probeRun({{std::string(legacyHistoryApplyVariable), ""}}));
    runToVerdict();
    EXPECT_TRUE(failedLines().empty()) << recorded.out.str();
    const auto lines = recorded.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "HISTORY LEGACY APPLY PROBE: OK") << recorded.out.str();
    EXPECT_EQ(recorded.exits, (std::vector<int>{0}));
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "PROBE history-legacy-apply-the-two-reaches-agree: OK (recoveredDwell=1.75 "
                        "previewedDwell=1.75 revertedDwell=0.5 imported=true)"),
              lines.end())
        << recorded.out.str();
}

} // namespace
} // namespace vorlane::probes
