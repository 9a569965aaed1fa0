// The geometry authority probe's own judgement: the drawn-fit walk over item views with its
// verdict and detail, and the drag basis checks before and during an outside drag.
#include "Probes/Layout/GeometryAuthorityProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes::GeometryAuthority {
namespace {

DrawnItem drawn(double cell, double leaf, bool kept = false) {
    return DrawnItem{cell, leaf, kept, kept};
}

TEST(GeometryAuthorityDrawnFit, TheWorstOverhangNamesItsItemAndOnlyMeasuredViewsCount) {
    const struct {
        const char* name;
        std::vector<DrawnItem> items;
        std::optional<std::int64_t> foldHost;
        int measured;
        int protectedItems;
        double worstOverhang;
        std::string worstDetail;
    } cases[] = {
        {"icons smaller than their cells overhang nothing",
         {drawn(20, 18), drawn(20, 20)},
         std::nullopt,
         2,
         0,
         0.0,
         ""},
        {"the largest overhang wins",
         {drawn(18, 19), drawn(18, 44, true), drawn(18, 30)},
         std::nullopt,
         3,
         1,
         26.0,
         "index=1 protected=true cellMain=18.0 leafMain=44.0"},
        {"the fold host is neither measured nor counted",
         {drawn(18, 18), drawn(10, 44, true), drawn(18, 18.5, true)},
         1,
         2,
         1,
         0.5,
         "index=2 protected=true cellMain=18.0 leafMain=18.5"},
        {"views without a placed frame or a drawn image are passed over",
         {DrawnItem{std::nullopt, 44.0, true, true}, DrawnItem{18.0, std::nullopt, true, true},
          drawn(18, 18)},
         std::nullopt,
         1,
         0,
         0.0,
         ""},
    };
    for (const auto& testCase : cases) {
        const auto walk = walkDrawnItems(testCase.items, testCase.foldHost);
        EXPECT_EQ(walk.measured, testCase.measured) << testCase.name;
        EXPECT_EQ(walk.protectedItems, testCase.protectedItems) << testCase.name;
        EXPECT_DOUBLE_EQ(walk.worstOverhang, testCase.worstOverhang) << testCase.name;
        EXPECT_EQ(walk.worstDetail, testCase.worstDetail) << testCase.name;
    }
}

DrawnFitReading passingReading() {
    DrawnFitReading reading;
    reading.walk = walkDrawnItems({drawn(18, 18, true)}, std::nullopt);
    reading.firstCellMain = 18.0;
    reading.floorIconSide = 22.0;
    reading.settledExtent = 1416.0;
    reading.rawAvailability = 1416.0;
    return reading;
}

TEST(GeometryAuthorityDrawnFit, EachConditionFailsTheLegOnItsOwn) {
    const struct {
        const char* name;
        void (*change)(DrawnFitReading&);
        bool plain;
        bool protectedLeg;
    } cases[] = {
        {"every condition holding", [](DrawnFitReading&) {}, true, true},
        {"an overhang of exactly the tolerance",
         [](DrawnFitReading& r) { r.walk.worstOverhang = 1.0; }, true, true},
        {"an overhang past the tolerance", [](DrawnFitReading& r) { r.walk.worstOverhang = 1.01; },
         false, false},
        {"nothing measured", [](DrawnFitReading& r) { r.walk = walkDrawnItems({}, std::nullopt); },
         false, false},
        {"no protected item measured", [](DrawnFitReading& r) { r.walk.protectedItems = 0; }, true,
         false},
        {"an extent a point off the availability",
         [](DrawnFitReading& r) { r.settledExtent = 1417.0; }, true, true},
        {"an extent past a point off", [](DrawnFitReading& r) { r.settledExtent = 1414.9; }, false,
         false},
        {"an unset extent",
         [](DrawnFitReading& r) { r.settledExtent = std::numeric_limits<double>::quiet_NaN(); },
         false, false},
        {"a first cell just a point under the floor",
         [](DrawnFitReading& r) { r.firstCellMain = 21.0; }, false, false},
        {"no first cell",
         [](DrawnFitReading& r) { r.firstCellMain = std::numeric_limits<double>::max(); }, false,
         false},
    };
    for (const auto& testCase : cases) {
        auto reading = passingReading();
        testCase.change(reading);
        EXPECT_EQ(drawnFitPassed(reading, false), testCase.plain) << testCase.name;
        EXPECT_EQ(drawnFitPassed(reading, true), testCase.protectedLeg) << testCase.name;
    }
}

TEST(GeometryAuthorityDrawnFit, DetailKeepsItsOrderAndPrintsUnsetAndMissingValues) {
    auto reading = passingReading();
    reading.walk = walkDrawnItems({drawn(18, 17)}, std::nullopt);
    reading.settledExtent = std::numeric_limits<double>::quiet_NaN();
    reading.firstCellMain = std::numeric_limits<double>::max();
    EXPECT_EQ(drawnFitDetail(reading),
              "measured=1 protectedItems=0 tolerance=1.0 worstOverhang=0.0  "
              "terminalEngaged=false firstCellMain=1.7976931348623157e+308 floorIconSide=22.0 "
              "settledExtent=nan rawAvailability=1416.0 landsExactly=false foldHostIndex=none");

    reading = passingReading();
    reading.walk = walkDrawnItems({drawn(12.5, 14), drawn(30, 30)}, 1);
    reading.foldHostIndex = 1;
    reading.firstCellMain = 12.5;
    EXPECT_EQ(drawnFitDetail(reading),
              "measured=1 protectedItems=0 tolerance=1.0 worstOverhang=1.5 index=0 "
              "protected=false cellMain=12.5 leafMain=14.0 terminalEngaged=true "
              "firstCellMain=12.5 floorIconSide=22.0 settledExtent=1416.0 "
              "rawAvailability=1416.0 landsExactly=true foldHostIndex=1");
}

TEST(GeometryAuthorityDragBasis, SlotsAreComparedWithTheirPlacedFramesAndAnUnplacedOneStops) {
    const auto check = checkDragBasis({
        {"probe.drag.a", 10, 54, 10.0, 44.0},
        {"probe.drag.b", 60, 104, 60.5, 44.0},
        {"probe.drag.c", 110, 150, 110.0, 44.0},
    });
    EXPECT_EQ(check.compared, 3);
    EXPECT_DOUBLE_EQ(check.worstDelta, 4.0);
    EXPECT_EQ(check.worstDetail, "token=probe.drag.c basis=[110.0, 150.0] resolved=[110.0, 154.0]");
    EXPECT_FALSE(check.unplacedIdentity);

    const auto exact = checkDragBasis({{"probe.drag.a", 10, 54, 10.0, 44.0}});
    EXPECT_DOUBLE_EQ(exact.worstDelta, 0.0);
    EXPECT_EQ(exact.worstDetail, "");

    const auto unplaced = checkDragBasis({
        {"probe.drag.a", 10, 54, 10.0, 44.0},
        {"probe.drag.b", 60, 104, std::nullopt, std::nullopt},
        {"probe.drag.c", 0, 0, 500.0, 44.0},
    });
    EXPECT_EQ(unplaced.unplacedIdentity, "probe.drag.b");
    EXPECT_EQ(unplacedSlotDetail(*unplaced.unplacedIdentity),
              "the drag basis carries probe.drag.b, which the walk placed nowhere");
}

TEST(GeometryAuthorityDragBasis, MidDragReadsOnlySlotsWithAFrameAndAView) {
    const auto shift = midDragShift({
        {10, 10.0, 10.0},
        {60, 60.0, 116.0},
        {110, 109.5, 166.0},
        // Lacking either reading, a slot says nothing however far off it is.
        {500, std::nullopt, 0.0},
        {500, 0.0, std::nullopt},
    });
    EXPECT_DOUBLE_EQ(shift.midDragDelta, 0.5);
    EXPECT_DOUBLE_EQ(shift.liveShiftFromBase, 56.0);
    // Slots that moved with the views: the basis strays from the placed frames, the views from
    // the basis not at all.
    const auto live = midDragShift({{66, 10.0, 66.0}, {116, 60.0, 116.0}});
    EXPECT_DOUBLE_EQ(live.midDragDelta, 56.0);
    EXPECT_DOUBLE_EQ(live.liveShiftFromBase, 0.0);
}

TEST(GeometryAuthorityDragBasis, TheLegNeedsAnOpenGapMovedViewsAndASteadyBasis) {
    DragBasisReading passing;
    passing.basis.compared = 4;
    passing.offsetLive = true;
    passing.shift = {0.0, 56.0};
    const struct {
        const char* name;
        void (*change)(DragBasisReading&);
        bool passed;
    } cases[] = {
        {"a steady basis under moved views", [](DragBasisReading&) {}, true},
        {"a basis off by the tolerance", [](DragBasisReading& r) { r.basis.worstDelta = 1.0; },
         true},
        {"a basis off by more", [](DragBasisReading& r) { r.basis.worstDelta = 1.5; }, false},
        {"no slot compared", [](DragBasisReading& r) { r.basis.compared = 0; }, false},
        {"no gap opened", [](DragBasisReading& r) { r.offsetLive = false; }, false},
        {"a basis that moved mid-drag", [](DragBasisReading& r) { r.shift.midDragDelta = 1.1; },
         false},
        {"views that did not move", [](DragBasisReading& r) { r.shift.liveShiftFromBase = 0.0; },
         false},
    };
    for (const auto& testCase : cases) {
        auto reading = passing;
        testCase.change(reading);
        EXPECT_EQ(dragBasisPassed(reading), testCase.passed) << testCase.name;
    }
    EXPECT_EQ(dragBasisDetail(passing), "compared=4 tolerance=1.0 worstDelta=0.0  "
                                        "midDragDelta=0.0 offsetLive=true liveShiftFromBase=56.0");
}

} // namespace
} // namespace vorlane::probes::GeometryAuthority
