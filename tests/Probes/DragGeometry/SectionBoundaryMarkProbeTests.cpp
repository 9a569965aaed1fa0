// The section boundary mark checks drawn off screen: the visibility scenarios, the alignment
// scenarios centred on the whole-point gap whatever the thickness, and a picture folder that does
// not exist turning every scenario's picture into a failed write while the measures still pass.
#include "Probes/DragGeometry/SectionBoundaryMarkProbe.h"

#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using Lines = std::vector<std::string>;

class SectionBoundaryMarkViews : public vorlane::test_support::GuiTestSuite {};

TEST_F(SectionBoundaryMarkViews, ShowsAMarkOnlyBetweenSectionsWithTheLineStyle) {
    const auto part = runBoundaryVisibilityCheck(std::nullopt);
    EXPECT_TRUE(part.passed);
    EXPECT_EQ(part.lines,
              (Lines{"SECTION BOUNDARY on: expectVisible=true gotVisible=true poolCount=1 OK",
                     "SECTION BOUNDARY off: expectVisible=false gotVisible=false poolCount=1 OK",
                     "SECTION BOUNDARY intermingled: expectVisible=false gotVisible=false "
                     "poolCount=1 OK"}));
}

TEST_F(SectionBoundaryMarkViews, CentresEveryThicknessOnTheWholePointGap) {
    const auto part = runBoundaryAlignCheck(std::nullopt);
    EXPECT_TRUE(part.passed);
    EXPECT_EQ(part.lines, (Lines{"SECTION BOUNDARY ALIGN min: thickness=1.0 markCenter=71.0 "
                                 "alignedGapCenter=71.0 rawGapCenter=70.7 OK",
                                 "SECTION BOUNDARY ALIGN mid: thickness=4.0 markCenter=71.0 "
                                 "alignedGapCenter=71.0 rawGapCenter=70.7 OK",
                                 "SECTION BOUNDARY ALIGN max: thickness=8.0 markCenter=71.0 "
                                 "alignedGapCenter=71.0 rawGapCenter=70.7 OK"}));
}

TEST_F(SectionBoundaryMarkViews, WritesOnePicturePerScenarioIntoTheFolder) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / "section-boundary-pictures";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto part = runBoundaryAlignCheck(folder);
    EXPECT_TRUE(part.passed);
    ASSERT_EQ(part.lines.size(), 6u);
    EXPECT_EQ(part.lines[1],
              "SECTION BOUNDARY ALIGN min: wrote " + (folder / "boundary-align-min.png").string());
    for (const char* name :
         {"boundary-align-min.png", "boundary-align-mid.png", "boundary-align-max.png"}) {
        EXPECT_GT(std::filesystem::file_size(folder / name), 0u) << name;
    }
    std::filesystem::remove_all(folder);
}

TEST_F(SectionBoundaryMarkViews, AMissingFolderFailsEachPictureButKeepsTheMeasures) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / "no-such-boundary-folder";
    std::filesystem::remove_all(folder);
    const auto part = runBoundaryVisibilityCheck(folder);
    EXPECT_FALSE(part.passed);
    ASSERT_EQ(part.lines.size(), 6u);
    EXPECT_EQ(part.lines[0],
              "SECTION BOUNDARY on: expectVisible=true gotVisible=true poolCount=1 OK");
    for (std::size_t i = 1; i < part.lines.size(); i += 2) {
        EXPECT_TRUE(part.lines[i].find(": image write failed ") != std::string::npos &&
                    part.lines[i].ends_with(" FAIL"))
            << part.lines[i];
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

} // namespace
} // namespace vorlane::probes
