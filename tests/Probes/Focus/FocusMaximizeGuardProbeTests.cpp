#include "Probes/Focus/FocusMaximizeGuardProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

TEST(FocusMaximizeGuardProbeTest, HelperMustBeTheFrontmostApplication) {
    EXPECT_EQ(guardHelperFrontmostReading(42, 42),
              (FocusCriterionReading{true, "frontmost=Optional(42) helper=42"}));
    EXPECT_EQ(guardHelperFrontmostReading(7, 42),
              (FocusCriterionReading{false, "frontmost=Optional(7) helper=42"}));
    EXPECT_EQ(guardHelperFrontmostReading(std::nullopt, 42),
              (FocusCriterionReading{false, "frontmost=nil helper=42"}));
}

TEST(FocusMaximizeGuardProbeTest, DivergenceHoldsOnlyWhileTheWorkspaceNamesAnotherApplication) {
    const auto split = guardDivergenceReading(42, 10);
    EXPECT_TRUE(split.splitHeld);
    EXPECT_EQ(split.detail, "frontmost read Optional(42) right after keying Vorlane's own "
                            "window, the exact frontmost-vs-focused split #521 reports");
    EXPECT_TRUE(guardDivergenceReading(std::nullopt, 10).splitHeld);
    // The workspace named this program at once: there was no split to survive.
    const auto single = guardDivergenceReading(10, 10);
    EXPECT_FALSE(single.splitHeld);
    EXPECT_EQ(single.detail, "frontmost read Optional(10) right after keying Vorlane's own "
                             "window, so this window server shows one active window and the "
                             "frontmost-vs-focused split cannot be staged here");
}

TEST(FocusMaximizeGuardProbeTest, OwnWindowMustBeReadTwiceAndStayPut) {
    const Rect settings{Point{400, 200}, Size{640, 480}};
    EXPECT_EQ(guardOwnWindowReading(settings, settings),
              (FocusCriterionReading{true, "before=(400.0, 200.0, 640.0, 480.0) "
                                           "after=(400.0, 200.0, 640.0, 480.0)"}));
    // Resized into 90 % of the area.
    EXPECT_FALSE(guardOwnWindowReading(settings, Rect{Point{72, 65}, Size{1296, 720}}).passed);
    // A settings window the element tree never showed measured nothing.
    EXPECT_EQ(guardOwnWindowReading(std::nullopt, std::nullopt),
              (FocusCriterionReading{false, "before=nil after=nil"}));
    EXPECT_FALSE(guardOwnWindowReading(settings, std::nullopt).passed);
}

TEST(FocusMaximizeGuardProbeTest, ClampedWindowMustSitCentredForItsOwnSize) {
    EXPECT_EQ(guardClampReading(Point{520, 325}, Point{520, 325}),
              (FocusCriterionReading{true, "actual=(520.0, 325.0) expected=(520.0, 325.0)"}));
    EXPECT_TRUE(guardClampReading(Point{521.4, 323.6}, Point{520, 325}).passed);
    EXPECT_FALSE(guardClampReading(Point{521.5, 325}, Point{520, 325}).passed);
    // Placed for the requested size, not the accepted one.
    EXPECT_FALSE(guardClampReading(Point{79.2, 62.5}, Point{520, 325}).passed);
}

} // namespace
} // namespace vorlane::probes
