// The launching mark's judgements: which workspace notices make a launch seen (equal instants
// count as in order, a missing notice fails every reading that needs it, the live desktop's
// ".desktop" names count as the application), and where a drawn mark must show (the leading bottom
// quarter of the item's image).
#include "Probes/Launch/LaunchingMarkProbe.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlane::probes {
namespace {

const std::string editor = "app.vorlane.fixture.editor";

TEST(LaunchingMarkNotices, EqualInstantsCountAsWillBeforeDid) {
    LaunchNoticeCapture capture{5, editor, 5, editor};
    const auto verdict = judgeLaunchNotices(capture, editor);
    EXPECT_TRUE(verdict.sawWillLaunch);
    EXPECT_TRUE(verdict.sawDidLaunch);
    EXPECT_TRUE(verdict.willBeforeDid);
    EXPECT_TRUE(verdict.bothCarryBundleID);
}

TEST(LaunchingMarkNotices, AWillLaunchAfterTheLaunchIsOutOfOrder) {
    LaunchNoticeCapture capture{9, editor, 5, editor};
    EXPECT_FALSE(judgeLaunchNotices(capture, editor).willBeforeDid);
}

TEST(LaunchingMarkNotices, AMissingWillLaunchFailsOrderAndNaming) {
    LaunchNoticeCapture capture;
    capture.didLaunchAt = 5;
    capture.didLaunchBundleID = editor;
    const auto verdict = judgeLaunchNotices(capture, editor);
    EXPECT_FALSE(verdict.sawWillLaunch);
    EXPECT_TRUE(verdict.sawDidLaunch);
    EXPECT_FALSE(verdict.willBeforeDid);
    EXPECT_FALSE(verdict.bothCarryBundleID);
}

TEST(LaunchingMarkNotices, TheDesktopFileNameNamesTheSameApplication) {
    LaunchNoticeCapture capture{1, editor + ".desktop", 2, editor + ".desktop"};
    EXPECT_TRUE(judgeLaunchNotices(capture, editor).bothCarryBundleID);
    capture.didLaunchBundleID = "app.vorlane.fixture.viewer.desktop";
    EXPECT_FALSE(judgeLaunchNotices(capture, editor).bothCarryBundleID);
}

platform::Bitmap grey(int width, int height) {
    platform::Bitmap bitmap = platform::Bitmap::blank(width, height, 1.0);
    for (auto& pixel : bitmap.pixels) {
        pixel = 0xFFEEEEEE;
    }
    return bitmap;
}

// A 44-point item with its 44-point image at the top and its caption below.
TEST(LaunchingMarkDrawing, OnlyTheImagesLeadingBottomQuarterCounts) {
    const platform::Bitmap plain = grey(44, 60);
    struct Case {
        int x;
        int y;
        bool differs;
    };
    for (const Case& spot : {Case{0, 22, true}, Case{21, 43, true}, Case{0, 21, false},
                             Case{22, 30, false}, Case{0, 44, false}, Case{43, 59, false}}) {
        platform::Bitmap marked = plain;
        marked.setPixel(spot.x, spot.y, 0xFFFF0000);
        EXPECT_EQ(differsInStartStartCorner(marked, plain), spot.differs)
            << "at " << spot.x << "," << spot.y;
    }
    EXPECT_FALSE(differsInStartStartCorner(plain, plain));
    EXPECT_TRUE(differsInStartStartCorner(grey(44, 61), plain));
}

} // namespace
} // namespace vorlane::probes
