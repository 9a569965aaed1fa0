// The file item probes' shared pieces: the fixture windows, the evidence picture (a degenerate
// view writes and prints nothing, a failed write names no path, the size suffix cuts
// toward zero) and the verdict summary's lists; and the helper window frame read.
#include "Probes/FileItems/FileItemProbeKit.h"

#include "Probes/Kit/SharedProbeRoutines.h"
#include "tests/Hosting/Services/LiveServicesFixture.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using test_support::RecordedOutput;

TEST(FileItemFixtureWindows, OneOrTwoApplicationsOwnedUnderTheProbesNumber) {
    const auto two = fileItemFixtureWindows(819, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].identity.token, "probe.drag.a");
    EXPECT_EQ(two[0].ownerBundleID, "app.vorlane.probe.819.a");
    EXPECT_EQ(two[0].title, "App A");
    EXPECT_EQ(two[1].identity.token, "probe.drag.b");
    EXPECT_EQ(two[1].ownerBundleID, "app.vorlane.probe.819.b");
    EXPECT_EQ(two[1].title, "App B");
    for (const auto& window : two) {
        EXPECT_FALSE(window.isFullScreen);
        EXPECT_FALSE(window.isMinimized);
    }
    const auto one = fileItemFixtureWindows(1021, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].ownerBundleID, "app.vorlane.probe.1021.a");
}

class EvidenceImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("vorlane-file-item-kit-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    RecordedOutput recorded;
};

TEST_F(EvidenceImageTest, AViewIsWrittenAndNamedWithItsSizeCutTowardZero) {
    ProbeReport report(recorded.output());
    auto view = std::make_shared<platform::View>(platform::Rect{{0, 0}, {40.9, 12.5}});
    writeProbeEvidenceImage(report, nullptr, folder, "column", view, true);
    const auto path = folder / "column.png";
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(recorded.lines(),
              (std::vector<std::string>{"PROBE image: " + path.string() + " size=40x12"}));
}

TEST_F(EvidenceImageTest, ADegenerateOrMissingViewWritesAndPrintsNothing) {
    ProbeReport report(recorded.output());
    for (const platform::Size size : {platform::Size{1, 30}, platform::Size{30, 1}}) {
        auto view = std::make_shared<platform::View>(platform::Rect{{0, 0}, size});
        writeProbeEvidenceImage(report, nullptr, folder, "flat", view);
    }
    writeProbeEvidenceImage(report, nullptr, folder, "none");
    EXPECT_TRUE(recorded.lines().empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(EvidenceImageTest, AFailedWriteSaysSoAndNamesNoPath) {
    ProbeReport report(recorded.output());
    const auto missing = folder / "not-made";
    auto view = std::make_shared<platform::View>(platform::Rect{{0, 0}, {20, 20}});
    writeProbeEvidenceImage(report, nullptr, missing, "bar", view);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(recorded.lines(),
              (std::vector<std::string>{"PROBE image: none (write failed: bar.png)"}));
}

TEST(FileItemVerdictSummary, JoinsTheListsWithoutSpacesInReportOrder) {
    RecordedOutput recorded;
    ProbeReport report(recorded.output());
    EXPECT_EQ(fileItemVerdictSummary(report, true), "failed=[] unmeasured=[]");
    report.criterion("br1-pin", false);
    report.skippedAsUnmeasured("br3-open", "no trust");
    report.criterion("state-not-config", true);
    report.criterion("br1-pin", false);
    EXPECT_EQ(fileItemVerdictSummary(report, false), "failed=[br1-pin,br1-pin]");
    EXPECT_EQ(fileItemVerdictSummary(report, true),
              "failed=[br1-pin,br1-pin] unmeasured=[br3-open]");
}

class HelperWindowFrameTest : public vorlane::test_support::LiveServicesFixture {};

TEST_F(HelperWindowFrameTest, TheFrameIsThePositionWithTheSizeAndNoneForAGoneWindow) {
    platform::SimulatedWindowDescription described;
    described.pid = editorPID;
    described.number = 41;
    described.title = "Untitled";
    described.bounds = platform::Rect{{120, 80}, {640, 480}};
    desktop->addWindow(described);
    const ProbeWindowHandle handle{desktop->windowElement(41), editorPID};
    const auto frame = helperWindowFrame(live, handle);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->size, (platform::Size{640, 480}));
    EXPECT_EQ(frame->origin, (platform::Point{120, 80}));
    desktop->removeWindow(41);
    EXPECT_FALSE(helperWindowFrame(live, handle).has_value());
}

} // namespace
} // namespace vorlane::probes
