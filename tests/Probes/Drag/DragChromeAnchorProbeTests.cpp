// The chrome anchor probe: its item view hangs the count badge on the icon it draws, within half
// a point, on an anchor smaller than the view; a badge moved off that place, an anchor that is
// the view's bounds or an anchor without an area fails, and the detail writes the numbers and
// rectangles in their standard text.
#include "Probes/Drag/DragChromeAnchorProbe.h"
#include "Probes/Seam/BarReadings.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorlane::probes {
namespace {

using platform::Rect;

class DragChromeAnchorTest : public vorlane::test_support::GuiTestSuite {};

TEST_F(DragChromeAnchorTest, TheProbesViewHangsItsBadgeOnTheIcon) {
    const auto made = makeChromeAnchorItemView(1.0);
    const auto& view = made.view();
    ASSERT_TRUE(inspection::iconLeafFrame(view).has_value());
    const auto reading = readChromeAnchor(view);
    ASSERT_TRUE(reading);
    EXPECT_LE(reading->anchorDelta, chromeAnchorTolerance);
    EXPECT_EQ(reading->bounds, (Rect{{0, 0}, {72, 72}}));
    EXPECT_EQ(reading->anchor, *inspection::iconLeafFrame(view));
    EXPECT_NE(reading->anchor, reading->bounds);
    EXPECT_TRUE(chromeAnchorHolds(*reading));
}

TEST_F(DragChromeAnchorTest, ABadgeMovedOffItsPlaceIsMeasuredOnTheFartherAxis) {
    const auto made = makeChromeAnchorItemView(1.0);
    const auto& view = made.view();
    const auto badges = made.badgeViews();
    ASSERT_FALSE(badges.empty());
    const auto& badge = badges.front();
    const auto reference = readChromeAnchor(view);
    ASSERT_TRUE(reference);
    auto frame = badge->frame();
    frame.origin.x += 0.25;
    frame.origin.y -= 3.0;
    badge->setFrame(frame);
    const auto moved = readChromeAnchor(view);
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->anchorDelta, 3.0, 1e-9 + reference->anchorDelta);
    EXPECT_FALSE(chromeAnchorHolds(*moved));
}

TEST_F(DragChromeAnchorTest, AViewThatDrawsNoIconHasNoImageLeafToHangItsBadgeOn) {
    const auto made = makeChromeAnchorItemView(
        1.0, [](const ImageRef&) -> std::optional<platform::Image> { return std::nullopt; });
    const auto& view = made.view();
    EXPECT_FALSE(inspection::iconLeafFrame(view).has_value());
    const auto reading = readChromeAnchor(view);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->anchor, inspection::leafUnionFrame(view));
}

struct HoldCase {
    const char* name;
    ChromeAnchorReading reading;
    bool holds;
};

TEST(DragChromeAnchorVerdictTest, TheBadgeMustSitWithinHalfAPointOnAnAnchorWithAnArea) {
    const Rect bounds{{0, 0}, {72, 72}};
    const Rect icon{{4.4, 32.4}, {35.2, 35.2}};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<HoldCase> cases = {
        {"placed", {0.0, icon, bounds}, true},
        {"half a point off", {0.5, icon, bounds}, true},
        {"just over half a point", {0.5001, icon, bounds}, false},
        {"not a number", {nan, icon, bounds}, false},
        {"anchored on the bounds", {0.0, bounds, bounds}, false},
        {"an anchor without width", {0.0, Rect{{4, 32}, {0, 35}}, bounds}, false},
        {"an anchor without height", {0.0, Rect{{4, 32}, {35, 0}}, bounds}, false},
        {"an empty anchor", {0.0, Rect::zero(), bounds}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chromeAnchorHolds(c.reading), c.holds) << c.name;
    }
}

TEST(DragChromeAnchorVerdictTest, TheDetailWritesTheDeltaAndBothRectangles) {
    const ChromeAnchorReading reading{0.25, Rect{{4.5, 32}, {35, 35.5}}, Rect{{0, 0}, {72, 72}}};
    EXPECT_EQ(chromeAnchorDetail(reading),
              "anchorDelta=0.25 anchor=(4.5, 32.0, 35.0, 35.5) bounds=(0.0, 0.0, 72.0, 72.0)");
}

} // namespace
} // namespace vorlane::probes
