// The geometry of active-window marks, slot and segment runs of several windows, section
// boundary marks and meters.
#include "Engine/Geometry/IndicatorGeometry.h"

#include "tests/Engine/Layout/GeometryTestSupport.h"
#include "tests/Support/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using BarGeometry::IndicatorSlotRun;
using platform::Rect;

using test_support::nan;

void expectSlots(const IndicatorSlotRun& run, const std::vector<IndicatorSlotRun::Slot>& slots,
                 const std::string& name) {
    ASSERT_EQ(run.slots.size(), slots.size()) << name;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_NEAR(run.slots[i].center, slots[i].center, 1e-9) << name << " slot " << i;
        EXPECT_NEAR(run.slots[i].size, slots[i].size, 1e-9) << name << " slot " << i;
    }
}

TEST(IndicatorGeometry, ActiveWindowMarks) {
    const DockEdge bottom{Orientation::horizontal, CrossSide::end};
    const DockEdge right{Orientation::vertical, CrossSide::end};
    EXPECT_EQ(BarGeometry::activeIndicatorCrossSign(bottom, true), 1);
    EXPECT_EQ(BarGeometry::activeIndicatorCrossSign(bottom, false), -1);
    EXPECT_EQ(BarGeometry::activeIndicatorCrossSign(right, true), -1);

    EXPECT_EQ(BarGeometry::activeIndicatorMarkThickness(10, 0.3, 5), 3);
    EXPECT_EQ(BarGeometry::activeIndicatorMarkThickness(10, 0.9, 5), 5);
    EXPECT_EQ(BarGeometry::activeIndicatorMarkThickness(10, 0.05, 5), 1);
    EXPECT_EQ(BarGeometry::activeIndicatorMarkThickness(10, 2, 50), 10);
    EXPECT_EQ(BarGeometry::activeIndicatorMarkThickness(10, nan, 50), 10);
    EXPECT_EQ(BarGeometry::activeIndicatorMarkThickness(10, -1, 50), 1);

    EXPECT_EQ(BarGeometry::activeIndicatorBarLength(40, 0.5, 4), 20);
    EXPECT_EQ(BarGeometry::activeIndicatorBarLength(41, 0.5, 4), 21); // 20.5 away from zero
    EXPECT_EQ(BarGeometry::activeIndicatorBarLength(40, 0.05, 4), 4);
    EXPECT_EQ(BarGeometry::activeIndicatorBarLength(40, nan, 4), 40);

    EXPECT_EQ(BarGeometry::activeIndicatorCrossCenter(4, 50, 2, 1), 28);
    EXPECT_EQ(BarGeometry::activeIndicatorCrossCenter(4, 50, 2, -1), 1);

    const IndicatorMainSpan item{50, 60};
    const IndicatorMainSpan icon{48, 40};
    EXPECT_EQ(BarGeometry::activeIndicatorMainSpan(item, icon), icon);
    EXPECT_EQ(BarGeometry::activeIndicatorMainSpan(item, std::nullopt), item);
}

TEST(IndicatorGeometry, SlotRuns) {
    const IndicatorMainSpan span{50, 40};
    EXPECT_EQ(BarGeometry::indicatorSlotCapacity(span, 4), 5);
    EXPECT_EQ(BarGeometry::indicatorSlotCapacity(span, 0), 0);
    EXPECT_EQ(BarGeometry::indicatorSlotCapacity(span, nan), 0);
    EXPECT_EQ(BarGeometry::indicatorSlotCapacity({0, -40}, 4), 0);

    const auto five = BarGeometry::indicatorSlotRun(span, 5, 4);
    expectSlots(five, {{34, 4}, {42, 4}, {50, 4}, {58, 4}, {66, 4}}, "five fit");
    EXPECT_EQ(five.remainderIndex, std::nullopt);
    EXPECT_FALSE(five.isPositionalShare);

    const auto nine = BarGeometry::indicatorSlotRun(span, 9, 4);
    expectSlots(nine, {{32, 4}, {40, 4}, {48, 4}, {56, 4}, {66, 8}}, "nine with a remainder");
    EXPECT_EQ(nine.remainderIndex, 4);
    EXPECT_EQ(nine.solidIndex(7), 4);
    EXPECT_EQ(nine.solidIndex(2), 2);
    EXPECT_EQ(nine.solidIndex(-1), std::nullopt);
    EXPECT_EQ(nine.solidIndex(std::nullopt), std::nullopt);

    // A given remainder width, never narrower than a slot.
    const auto narrowRemainder = BarGeometry::indicatorSlotRun(span, 9, 4, 2.0);
    EXPECT_EQ(narrowRemainder.slots.back().size, 4);
    EXPECT_EQ(narrowRemainder.remainderIndex, 4);

    const auto squeezed = BarGeometry::indicatorSlotRun({50, 10}, 6, 4);
    ASSERT_EQ(squeezed.slots.size(), 6u);
    EXPECT_EQ(squeezed.slots.front().size, 2);
    EXPECT_NEAR(squeezed.slots.back().center - squeezed.slots.front().center + 2, 14.5, 1e-9);
    EXPECT_NEAR((squeezed.slots.back().center + squeezed.slots.front().center) / 2, 50, 1e-9);
    EXPECT_EQ(squeezed.remainderIndex, std::nullopt);

    // Too many for a slot's gap and too short for the remainder, but room enough for the slots
    // at their size: the gaps share the span.
    const auto spread = BarGeometry::indicatorSlotRun({0, 16}, 3, 4, 30.0);
    expectSlots(spread, {{-6, 4}, {0, 4}, {6, 4}}, "spread");

    expectSlots(BarGeometry::indicatorSlotRun({7, 1}, 1, 4), {{7, 4}}, "one window");
    EXPECT_EQ(BarGeometry::indicatorSlotRun(span, 0, 4), IndicatorSlotRun{});
    EXPECT_EQ(BarGeometry::indicatorSlotRun(span, 3, -1), IndicatorSlotRun{});
    EXPECT_EQ(five.solidIndex(4), 4);
    EXPECT_EQ(five.solidIndex(5), std::nullopt);
}

TEST(IndicatorGeometry, SegmentRuns) {
    EXPECT_EQ(BarGeometry::indicatorSegmentCapacity(11), 3);
    EXPECT_EQ(BarGeometry::indicatorSegmentCapacity(12), 3);
    EXPECT_EQ(BarGeometry::indicatorSegmentCapacity(15), 4);
    EXPECT_EQ(BarGeometry::indicatorSegmentCapacity(-9), 0);

    const IndicatorMainSpan span{100, 16};
    using D = SegmentDivisionStyle;
    // Five windows do not fit 16 points: one track with the share riding along it.
    const auto first = BarGeometry::indicatorSegmentRun(span, 5, 0, 1, 4, D::fit);
    EXPECT_TRUE(first.isPositionalShare);
    expectSlots(first, {{100, 16}, {94, 4}}, "share at the start");
    const auto last = BarGeometry::indicatorSegmentRun(span, 5, 4, 1, 4, D::fit);
    expectSlots(last, {{100, 16}, {106, 4}}, "share at the end");
    EXPECT_EQ(last.solidIndex(4), 1);
    const auto noActive = BarGeometry::indicatorSegmentRun(span, 5, std::nullopt, 1, 4, D::fit);
    expectSlots(noActive, {{100, 16}}, "no active window");
    EXPECT_EQ(noActive.solidIndex(0), std::nullopt);
    const auto single = BarGeometry::indicatorSegmentRun(span, 1, 0, 1, 4, D::share);
    expectSlots(single, {{100, 16}, {100, 4}}, "one window sits in the middle");

    // Four fit: one segment each, separated by a point.
    const auto four = BarGeometry::indicatorSegmentRun(span, 4, 1, 1, 4, D::fit);
    EXPECT_FALSE(four.isPositionalShare);
    expectSlots(four, {{93.625, 3.25}, {97.875, 3.25}, {102.125, 3.25}, {106.375, 3.25}},
                "four segments");

    // Places always divides: six segments of the 3-point minimum overflow 16 points evenly.
    const auto six = BarGeometry::indicatorSegmentRun(span, 6, 0, 1, 4, D::places);
    expectSlots(six, {{92.5, 3}, {95.5, 3}, {98.5, 3}, {101.5, 3}, {104.5, 3}, {107.5, 3}},
                "six places");

    // The bar's length: the fraction rounded, at least the minimum, at most the span.
    const auto half = BarGeometry::indicatorSegmentRun({0, 41}, 9, std::nullopt, 0.5, 4, D::share);
    EXPECT_EQ(half.slots[0].size, 21);
    const auto floor = BarGeometry::indicatorSegmentRun({0, 41}, 9, std::nullopt, 0, 6, D::share);
    EXPECT_EQ(floor.slots[0].size, 6);
    const auto capped = BarGeometry::indicatorSegmentRun({0, 5}, 9, std::nullopt, 1, 6, D::share);
    EXPECT_EQ(capped.slots[0].size, 5);
    EXPECT_EQ(BarGeometry::indicatorSegmentRun(span, 0, 0, 1, 4, D::places), IndicatorSlotRun{});
}

TEST(IndicatorGeometry, SectionBoundariesAndMeters) {
    EXPECT_TRUE(BarGeometry::sectionBoundaryDraws("launchers", "primary"));
    EXPECT_FALSE(BarGeometry::sectionBoundaryDraws("primary", "primary"));
    EXPECT_EQ(BarGeometry::sectionBoundaryMarkThickness(3, 4), 1);
    EXPECT_EQ(BarGeometry::sectionBoundaryMarkThickness(-2, 40), 1);
    EXPECT_EQ(BarGeometry::sectionBoundaryMarkThickness(3, 40), 3);
    EXPECT_EQ(BarGeometry::sectionBoundaryMarkThickness(30, 10), 6);
    EXPECT_NEAR(BarGeometry::sectionBoundaryMarkLength(50), 30, 1e-12);

    const Rect anchor{{10, 20}, {100, 50}};
    const Rect run = BarGeometry::meterRun(anchor);
    EXPECT_TRUE(test_support::rectNear(run, {{16, 27.5}, {88, 7.5}}));
    EXPECT_EQ(BarGeometry::meterFill(run, 1.5), run);
    EXPECT_TRUE(test_support::rectNear(BarGeometry::meterFill(run, 0.25), {{16, 27.5}, {22, 7.5}}));
    EXPECT_EQ(BarGeometry::meterFill(run, 0), Rect::zero());
    EXPECT_EQ(BarGeometry::meterFill(run, -1), Rect::zero());
    EXPECT_EQ(BarGeometry::meterFill(run, nan), Rect::zero());
}

} // namespace
} // namespace vorlane
