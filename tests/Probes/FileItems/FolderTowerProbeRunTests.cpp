// The two folder tower probes run whole on virtual time over the program's makers, with the live
// folder service reading a scratch evidence folder: on a healthy bar each prints every criterion
// OK, its verdict and its clean-up in order, leaves the evidence folder's other entries in place
// and replaces its own fixture; the nested probe opens nothing with the desktop and raises no
// window on the way. An evidence variable that names no absolute folder measures nothing and
// builds nothing.
#include "Hosting/Files/DesktopOpener.h"
#include "Hosting/Files/LiveFolderService.h"
#include "Probes/FileItems/FolderExpansionProbe.h"
#include "Probes/FileItems/FolderNestedOpenProbe.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;
using test_support::RecordedOutput;
namespace fs = std::filesystem;

class RecordingOpener final : public DesktopOpener {
public:
    platform::Task<bool> openURI(std::string uri) override {
        opened.push_back(std::move(uri));
        co_return true;
    }
    std::vector<std::string> opened;
};

class FolderTowerProbeRunTest : public test_support::ProbeKitSuite {
protected:
    void TearDown() override {
        // The recorded output restores nothing itself: give the stores back here.
        clearProbeStoreOverrides();
        ProbeKitSuite::TearDown();
    }

    // The kit's stage with the live folder service in place of the quiet one.
    ProbeBarStage folderStage() {
        auto staged = stage();
        staged.base = [this] {
            auto made = base();
            made.services.folders = folders;
            return std::optional<ProgramBarBase>(std::move(made));
        };
        return staged;
    }

    ProbeRun probeRun(std::string_view dirVariable, std::string folder) {
        ProbeRun run;
        run.launch = test_support::launchOf({{std::string(dirVariable), std::move(folder)}});
        run.output = recorded.output();
        run.executor = &executor;
        return run;
    }

    // Steps virtual time until the probe ended through its output (bounded), calling `eachStep`
    // between the steps.
    void runToEnd(platform::Task<void> task, const std::function<void()>& eachStep = {}) {
        for (int step = 0; step < 1000 && !task.isReady(); ++step) {
            executor.runUntilIdle();
            if (eachStep) {
                eachStep();
            }
            if (!task.isReady()) {
                executor.advanceBy(15ms);
            }
        }
        executor.runUntilIdle();
        if (!task.isReady()) {
            throw std::logic_error("the probe did not end");
        }
        task.result();
    }

    std::vector<std::string> nonOkCriteria() const {
        std::vector<std::string> lines;
        for (const auto& line : recorded.lines()) {
            const bool information = line.starts_with("PROBE image: ") ||
                                     line.starts_with("PROBE stored-files: ") ||
                                     line.starts_with("PROBE display-asleep: ");
            if (line.starts_with("PROBE ") && !information &&
                line.find(": OK") == std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    fs::path evidence() const { return scratch.path() / "evidence"; }

    static void writeText(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    RecordingOpener opener;
    std::shared_ptr<LiveFolderService> folders =
        std::make_shared<LiveFolderService>(worker, opener);
    RecordedOutput recorded;
};

TEST_F(FolderTowerProbeRunTest, TheExpansionProbePassesWholeAndKeepsTheEvidenceFoldersOtherFiles) {
    writeText(evidence() / "keep.txt", "not the probe's\n");
    writeText(evidence() / "Sorted" / "stale.txt", "an earlier run's\n");
    // The probe's pause between its two files passes on virtual time, within one tick of the
    // file system's clock: the first file is dated back as the real pause would have left it.
    const fs::path first = evidence() / "Sorted" / "aaa-written-first.txt";
    const fs::path second = evidence() / "Sorted" / "zzz-written-second.txt";
    bool aged = false;
    const std::function<void()> ageFirstFile = [&] {
        if (!aged && fs::exists(first) && !fs::exists(second)) {
            fs::last_write_time(first, fs::last_write_time(first) - 2s);
            aged = true;
        }
    };
    runToEnd(runFolderExpansion(probeRun(folderExpansionDirVariable, evidence().string()),
                                folderStage()),
             ageFirstFile);
    EXPECT_TRUE(aged);

    const auto lines = recorded.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(nonOkCriteria(), std::vector<std::string>{}) << recorded.out.str();
    for (const std::string criterion :
         {"frame1-default-sort", "menu-reachable", "frame3-date-modified-descending",
          "frame2-grid-opens", "frame4-off", "frame4-hover-opens-nothing", "state-not-config"}) {
        EXPECT_NE(recorded.out.str().find("PROBE " + criterion + ": OK ("), std::string::npos)
            << criterion << "\n"
            << recorded.out.str();
    }
    EXPECT_EQ(lines.back(), "OK FOLDER-EXPANSION-1 failed=[]");
    EXPECT_EQ(recorded.events, (std::vector<std::string>{"restore", "exit 0"}));
    EXPECT_TRUE(fs::exists(evidence() / "keep.txt"));
    EXPECT_EQ(vorlane::test_support::ScratchFolder::namesIn(evidence() / "Sorted"),
              (std::vector<std::string>{"aaa-written-first.txt", "zzz-written-second.txt"}));
}

TEST_F(FolderTowerProbeRunTest, TheNestedOpenProbePassesWholeWithoutOpeningOrRaisingAnything) {
    writeText(evidence() / "keep.txt", "not the probe's\n");
    writeText(evidence() / "Held Folder" / "stale.txt", "an earlier run's\n");
    runToEnd(
        runFolderNestedOpen(probeRun(nestedOpenDirVariable, evidence().string()), folderStage()));

    const auto lines = recorded.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "PROBE display-asleep: false");
    EXPECT_EQ(nonOkCriteria(), std::vector<std::string>{}) << recorded.out.str();
    EXPECT_EQ(lines.back(), "OK NESTED-OPEN-1 " + NestedOpenChecks::verdictDetail({}, false));
    EXPECT_EQ(recorded.events, (std::vector<std::string>{"restore", "exit 0"}));
    // A click under the beside mode is never fired, and the in-place click opens the tower.
    EXPECT_EQ(opener.opened, std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(evidence() / "keep.txt"));
    EXPECT_EQ(vorlane::test_support::ScratchFolder::namesIn(evidence() / "Held Folder"),
              (std::vector<std::string>{"Nested", "top.txt"}));
}

TEST_F(FolderTowerProbeRunTest, AnEvidenceVariableNamingNoAbsoluteFolderBuildsNothing) {
    for (const std::string value : {"", "relative/evidence"}) {
        recorded.out.str("");
        recorded.events.clear();
        runToEnd(runFolderExpansion(probeRun(folderExpansionDirVariable, value), folderStage()));
        const auto lines = recorded.lines();
        ASSERT_EQ(lines.size(), 1u) << recorded.out.str();
        EXPECT_TRUE(lines[0].starts_with("UNMEASURED FOLDER-EXPANSION-1 unmeasured=every-leg "
                                         "reason=no evidence folder to build the fixture in: "))
            << lines[0];
        EXPECT_EQ(recorded.events, (std::vector<std::string>{"restore", "exit 2"}));
        EXPECT_FALSE(fs::exists(fs::current_path() / "relative"));
    }
}

} // namespace
} // namespace vorlane::probes
