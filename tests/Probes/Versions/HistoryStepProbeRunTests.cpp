// The two history step probes run whole on virtual time over the program's own bar, settings
// window and stores (redirected into a scratch folder): each walks its steps to its OK line, and
// gives the stores back as it found them.
#include "Probes/Versions/HistoryStepListSyncProbe.h"
#include "Probes/Versions/HistoryStepScrubProbe.h"

#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;

class HistoryStepRun : public test_support::ProbeKitSuite {
protected:
    void TearDown() override {
        // Whatever a failed run left isolated goes back before the suite restores its own.
        clearProbeStoreOverrides();
        ProbeKitSuite::TearDown();
    }

    ProbeRun probeRun(std::map<std::string, std::string> environment) {
        ProbeRun run;
        run.launch = test_support::launchOf(std::move(environment));
        run.output = recorded.output();
        run.executor = &executor;
        return run;
    }

    // The probe's 900 ms waits on virtual time, stepped until it finishes (bounded).
    void finish(platform::Task<void> task) {
        for (int step = 0; step < 2000 && !task.isReady(); ++step) {
            executor.runUntilIdle();
            if (!task.isReady()) {
                executor.advanceBy(100ms);
            }
        }
        executor.runUntilIdle();
        ASSERT_TRUE(task.isReady()) << recorded.out.str();
        task.result();
    }

    bool printed(const std::string& line) const {
        const auto lines = recorded.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    test_support::RecordedOutput recorded;
};

TEST_F(HistoryStepRun, TheScrubWalksThreeVersionsAndEndsOkWithTheStoresGivenBack) {
    const auto config = ConfigStore::url();
    const auto history = HistoryStore::defaultDirectory();
    finish(runHistoryStepScrub(probeRun({{std::string(historyStepScrubVariable), ""}}), stage()));
    const auto lines = recorded.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(),
              "OK HISTORY-STEP-SCRUB the header's second reach steps, previews, applies, and "
              "reverts over the shared seam, config only, with the commit pair showing only while "
              "open")
        << recorded.out.str();
    for (const auto* line : {"PROBE history-step-scrub-distinct-fixture: OK (berth=32.0 keel=44.0 "
                             "spar=56.0)",
                             "PROBE history-step-scrub-back-1: OK (want=56.0 got=56.0)",
                             "PROBE history-step-scrub-back-3: OK (want=32.0 got=32.0)",
                             "PROBE history-step-scrub-cancel-reverts: OK (want=32.0 got=32.0)"}) {
        EXPECT_TRUE(printed(line)) << line << "\n" << recorded.out.str();
    }
    EXPECT_EQ(recorded.exits, (std::vector<int>{0}));
    // The scratch folder went and the redirections are the suite's again.
    EXPECT_EQ(ConfigStore::url(), config);
    EXPECT_EQ(HistoryStore::defaultDirectory(), history);
    EXPECT_FALSE(probeScratchRoot().has_value());
}

TEST_F(HistoryStepRun, TheListSyncEndsOkAndWritesPicturesOnlyIntoANamedFolder) {
    const auto pictures = scratch.path() / "pictures";
    for (const bool named : {false, true}) {
        recorded = {};
        std::map<std::string, std::string> environment = {
            {std::string(historyStepListDesyncVariable), ""}};
        if (named) {
            environment[std::string(historyStepListDesyncDirVariable)] = pictures.string();
        }
        finish(runHistoryStepListDesync(probeRun(environment), stage()));
        const auto lines = recorded.lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(lines.back().starts_with("OK HISTORY-STEP-LIST-DESYNC a List row select"))
            << recorded.out.str();
        EXPECT_TRUE(
            printed("PROBE history-step-list-desync-list-apply-never-commits-the-stale-row: "
                    "OK (the List's own Apply must never commit the row it had selected "
                    "before the header moved: newer=44.0 got=32.0)"))
            << recorded.out.str();
        EXPECT_EQ(recorded.exits, (std::vector<int>{0}));
        EXPECT_EQ(std::filesystem::exists(pictures / "hist953-list-before-header-step.png"), named);
        EXPECT_EQ(std::filesystem::exists(pictures / "hist953-list-after-header-step.png"), named);
    }
}

} // namespace
} // namespace vorlane::probes
