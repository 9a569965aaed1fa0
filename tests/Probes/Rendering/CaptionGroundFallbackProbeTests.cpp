#include "Probes/Rendering/CaptionGroundFallbackProbe.h"

#include "tests/Probes/ProbeTestSupport.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace vorlane::probes {
namespace {

using test_support::launchOf;
using test_support::RecordedOutput;

// The item views measure and draw their labels through the UI kit.
class CaptionGroundFallback : public vorlane::test_support::GuiTestSuite {};

TEST_F(CaptionGroundFallback, ATransparentStripColourIsNoPlateButIsStillShown) {
    const CaptionPlateReading clear = captionStripReading(platform::SRGBColor{0, 0, 0, 0});
    EXPECT_FALSE(clear.plate);
    EXPECT_EQ(clear.fill, "r=0.000 g=0.000 b=0.000 a=0.000");
    const CaptionPlateReading dark = captionStripReading(platform::SRGBColor{0, 0, 0, 0.5});
    EXPECT_TRUE(dark.plate);
    EXPECT_FALSE(captionStripReading(std::nullopt).plate);
    EXPECT_EQ(captionStripReading(std::nullopt).fill, "none");
}

TEST_F(CaptionGroundFallback, AnyLeafPlateCountsEvenATransparentOne) {
    const CaptionPlateReading clear = leafPlateReading(platform::SRGBColor{1, 1, 1, 0});
    EXPECT_TRUE(clear.plate);
    EXPECT_EQ(clear.fill, "r=1.000 g=1.000 b=1.000 a=0.000");
    EXPECT_FALSE(leafPlateReading(std::nullopt).plate);
}

TEST_F(CaptionGroundFallback, CaseLinesAndEvidenceNames) {
    const CaptionGroundCase& preview = captionGroundCases()[4];
    EXPECT_EQ(captionGroundCaseLine(preview, {false, "none"}),
              "FAIL preview/live-capture ground=live-capture pass=applyCaptionFills plate=false "
              "expected=true fill=[none]");
    const CaptionGroundCase& leaf = captionGroundCases()[5];
    EXPECT_EQ(captionGroundCaseLine(leaf, {false, "none"}),
              "OK icon-row/plain-leaf-no-caption ground=panel-surface pass=applyLeafFills "
              "plate=false expected=false fill=[none]");
    EXPECT_EQ(captionGroundEvidenceName("icon-row/no-tone/dark"), "946-icon-row-no-tone-dark.png");
}

TEST_F(CaptionGroundFallback, OnlyTheLiveCaptureGetsAPlateAndBothRendersAreWritten) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("caption-ground-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    RecordedOutput recorded;
    ProbeRun run;
    run.launch = launchOf({{std::string(captionGroundVariable), ""},
                           {std::string(captionGroundEvidenceVariable), folder.string()}});
    run.output = recorded.output();
    runCaptionGroundFallbackProbe(run);

    const std::vector<std::string> lines = recorded.lines();
    ASSERT_EQ(lines.size(), 9u);
    for (std::size_t index = 0; index < 6; ++index) {
        const CaptionGroundCase& c = captionGroundCases()[index];
        EXPECT_EQ(lines[index].rfind("OK " + c.name + " ", 0), 0u) << lines[index];
        EXPECT_NE(lines[index].find(c.expectsPlate ? " plate=true " : " plate=false "),
                  std::string::npos)
            << lines[index];
    }
    EXPECT_EQ(lines[6], "IMAGE " + (folder / "946-icon-row-no-tone-dark.png").string());
    EXPECT_EQ(lines[7], "IMAGE " + (folder / "946-preview-live-capture.png").string());
    EXPECT_EQ(lines[8], "PASS CAPTION-GROUND-946");
    EXPECT_EQ(recorded.exits, std::vector<int>{0});
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "946-preview-live-capture.png"));
    std::filesystem::remove_all(folder);
}

TEST_F(CaptionGroundFallback, WithoutAFolderToWriteIntoBothRendersFail) {
    const CaptionGroundOutcome outcome = runCaptionGroundCases(std::nullopt);
    EXPECT_TRUE(outcome.images.empty());
    EXPECT_EQ(outcome.failures, 2);
    EXPECT_EQ(std::count(outcome.lines.begin(), outcome.lines.end(),
                         "FAIL preview/live-capture render produced no PNG"),
              1);
    EXPECT_EQ(std::count(outcome.lines.begin(), outcome.lines.end(),
                         "FAIL icon-row/no-tone/dark render produced no PNG"),
              1);
    // The render line follows its case's line.
    EXPECT_EQ(outcome.lines[1], "FAIL icon-row/no-tone/dark render produced no PNG");
}

TEST_F(CaptionGroundFallback, AnEmptyFolderNameIsRefusedAndWritesNothingWhereTheProgramStarted) {
    const std::filesystem::path start = std::filesystem::current_path();
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("caption-cwd-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);
    RecordedOutput recorded;
    ProbeRun run;
    run.launch = launchOf({{std::string(captionGroundVariable), ""},
                           {std::string(captionGroundEvidenceVariable), ""}});
    run.output = recorded.output();
    runCaptionGroundFallbackProbe(run);
    std::filesystem::current_path(start);

    EXPECT_TRUE(std::filesystem::is_empty(scratch));
    EXPECT_EQ(recorded.lines(),
              std::vector<std::string>{"UNMEASURED CAPTION-GROUND-946 "
                                       "VORLANE_PROBE_CAPTION_GROUND_DIR is \"\", which is not an "
                                       "absolute folder"});
    EXPECT_EQ(recorded.exits, std::vector<int>{2});
    std::filesystem::remove_all(scratch);
}

} // namespace
} // namespace vorlane::probes
