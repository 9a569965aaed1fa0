// The preview badge pictures: the measure line's numbers, a hovered preview chip that places its
// badge beside a shown close chip, and a picture whose write fails named as not written.
#include "Probes/DragGeometry/PreviewBadgeProbe.h"

#include "Platform/UI/View.h"

#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;

TEST(PreviewBadge, MeasureLineWritesEveryNumberWithAFraction) {
    EXPECT_EQ(previewBadgeMeasureLine("preview-after-250.png", {16, 16, 4, true}),
              "PREVIEW-BADGE: preview-after-250.png badgeSide=16.0pt chipSide=16.0pt gap=4.0pt "
              "sameSize=true");
    EXPECT_EQ(previewBadgeMeasureLine("x.png", {12.5, -1, -13.5, false}),
              "PREVIEW-BADGE: x.png badgeSide=12.5pt chipSide=-1.0pt gap=-13.5pt sameSize=false");
}

class PreviewBadgeViews : public vorlane::test_support::GuiTestSuite {};

TEST_F(PreviewBadgeViews, TheLineArrangementSetsTheBadgeBesideTheCloseChip) {
    const fs::path folder = fs::path(::testing::TempDir()) / "preview-badge-pictures";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ostringstream out;
    EXPECT_TRUE(renderPreviewBadge(out, folder, BadgeArrangement::line, 250));
    std::istringstream lines(out.str());
    std::string measure;
    std::string image;
    std::getline(lines, measure);
    std::getline(lines, image);
    EXPECT_TRUE(measure.starts_with("PREVIEW-BADGE: preview-after-250.png badgeSide=")) << measure;
    EXPECT_TRUE(measure.ends_with(" sameSize=true")) << measure;
    EXPECT_EQ(image, "PREVIEW-BADGE: image=" + (folder / "preview-after-250.png").string() +
                         " size=290x220");
    EXPECT_GT(fs::file_size(folder / "preview-after-250.png"), 0u);
    fs::remove_all(folder);
}

TEST_F(PreviewBadgeViews, AFailedWriteIsNamedAndStillCountsAsRendered) {
    const fs::path folder = fs::path(::testing::TempDir()) / "no-such-preview-folder";
    fs::remove_all(folder);
    platform::View view(platform::Rect{{0, 0}, {20, 10}});
    std::ostringstream out;
    EXPECT_TRUE(writePreviewBadgeImage(out, view, folder, "chip.png"));
    EXPECT_EQ(out.str(), "PREVIEW-BADGE: image=none (write failed: chip.png)\n");
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(PreviewBadgeViews, AnEmptyViewMakesNoPicture) {
    platform::View view(platform::Rect{{0, 0}, {0, 10}});
    std::ostringstream out;
    EXPECT_FALSE(writePreviewBadgeImage(out, view, ::testing::TempDir(), "empty.png"));
    EXPECT_EQ(out.str(), "PREVIEW-BADGE: image=none (empty.png)\n");
}

} // namespace
} // namespace vorlane::probes
