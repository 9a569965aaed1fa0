// The panel reserve click-through check's arithmetic and judgement apart from any window: the
// bar's band on the leg's screen, the four points on each edge, the drawn item's frame, and a
// leg's verdict with its facts.
#include "Probes/Panel/PanelReserveClickThroughProbe.h"

#include "Engine/Geometry/BarGeometry.h"
#include "Engine/Geometry/ScreenMetrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes::PanelReserveClickThroughChecks {
namespace {

using platform::Point;
using platform::Rect;

// Checks the click-through measurement from geometry to verdict: an edge gives the bar's band, the
// band gives four points to click, the window number found at a point becomes a named taker, and
// two sets of takers are judged together. The drawn item's frame ties the steps together, since
// the overhang point has to fall inside it.
TEST(PanelReserveClickThroughPoints, EachEdgeMeasuresDepthFromTheScreenEdgeInward) {
    const ScreenMetrics screen{stageRect(), stageRect()};
    const struct {
        DockEdge edge;
        Rect band;
        Point bandPoint;
        Point reserve;
        Point outside;
        Point overhang;
    } rows[] = {
        {{Orientation::horizontal, CrossSide::end},
         {{420, 380}, {900, 80}},
         {870, 420},
         {870, 482},
         {870, 524},
         {550, 482}},
        {{Orientation::horizontal, CrossSide::start},
         {{420, 720}, {900, 80}},
         {870, 760},
         {870, 698},
         {870, 656},
         {550, 698}},
        {{Orientation::vertical, CrossSide::start},
         {{420, 380}, {80, 420}},
         {460, 590},
         {522, 590},
         {564, 590},
         {522, 510}},
        {{Orientation::vertical, CrossSide::end},
         {{1240, 380}, {80, 420}},
         {1280, 590},
         {1218, 590},
         {1176, 590},
         {1218, 510}},
    };
    for (const auto& row : rows) {
        // The points below are derived from this computed band, not from the row, so a wrong band
        // also makes the point checks fail.
        const Rect band = BarGeometry::barFrame(row.edge, screen, thickness);
        EXPECT_EQ(band, row.band);
        // Depths from the screen edge are 40, 102 and 144. A bottom bar starts at y 380 and gives
        // 420, 482 and 524; a right bar counts down from x 1320 to 1280, 1218 and 1176. Reserve
        // and overhang share a depth and differ only along the edge.
        const Points points = probePoints(BarGeometry::physicalEdge(row.edge), band);
        EXPECT_EQ(points.band, row.bandPoint);
        EXPECT_EQ(points.reserve, row.reserve);
        EXPECT_EQ(points.outside, row.outside);
        EXPECT_EQ(points.overhang, row.overhang);
    }
}

// The frames are relative to the band: 80 points of band plus 44 make 124. On the top and right
// edges inward means towards smaller coordinates, so the origin becomes -44 instead of the size
// growing from 0.
TEST(PanelReserveClickThroughItem, TheDrawnItemReachesFortyFourPointsPastTheBand) {
    EXPECT_EQ(drawnItemFrame(PhysicalEdge::bottom), (Rect{{100, 0}, {60, 124}}));
    EXPECT_EQ(drawnItemFrame(PhysicalEdge::top), (Rect{{100, -44}, {60, 124}}));
    EXPECT_EQ(drawnItemFrame(PhysicalEdge::left), (Rect{{0, 100}, {124, 60}}));
    EXPECT_EQ(drawnItemFrame(PhysicalEdge::right), (Rect{{-44, 100}, {124, 60}}));
}

// The arguments are the window number found, the bar's and the behind window's. A number matching
// neither is kept in the label, 0 included.
TEST(PanelReserveClickThroughTakers, NamedByTheBarsAndTheBehindWindowsNumbers) {
    EXPECT_EQ(label(takerOf(7, 7, 9)), "BAR");
    EXPECT_EQ(label(takerOf(9, 7, 9)), "BEHIND");
    EXPECT_EQ(label(takerOf(12, 7, 9)), "OTHER(12)");
    EXPECT_EQ(label(takerOf(0, 7, 9)), "OTHER(0)");
}

TEST(PanelReserveClickThroughLeg, OnlyTheBandAndTheDrawnOverhangTakeTheClaimedPanelsClicks) {
    const Taker bar{Taker::Name::bar, 7};
    const Taker behind{Taker::Name::behind, 9};
    const Points points = probePoints(PhysicalEdge::bottom, {{420, 380}, {900, 80}});
    // This is the bottom item frame moved by the band's origin: x 420 + 100 = 520, y from 380 to
    // 504. It holds the overhang point (550, 482) but not the reserve point (870, 482).
    const Rect drawn{{520, 380}, {60, 124}};
    // A reading lists band, reserve, outside, overhang, while the facts print overhang before
    // outside.
    const Reading unclaimed{bar, behind, behind, behind};
    const Reading sound{bar, behind, behind, bar};
    const auto passed = evaluate(PhysicalEdge::bottom, 7, 9, unclaimed, sound, true, drawn, points);
    EXPECT_TRUE(passed.passed);
    EXPECT_EQ(passed.facts, "bottom barWindow=7 behindWindow=9 unclaimed[band=BAR reserve=BEHIND "
                            "overhang=BEHIND outside=BEHIND] claimed[band=BAR reserve=BEHIND "
                            "overhang=BAR outside=BEHIND]");

    // The last row shows that the outside point must reach the behind window itself; a third
    // window taking it fails too.
    const std::vector<Reading> failing{
        {bar, bar, behind, bar},       // the whole claimed reserve takes clicks
        {bar, behind, behind, behind}, // the drawn item lets clicks through
        {behind, behind, behind, bar}, // the band passes them on
        {bar, behind, Taker{Taker::Name::other, 3}, bar},
    };
    for (const auto& claimed : failing) {
        EXPECT_FALSE(
            evaluate(PhysicalEdge::bottom, 7, 9, unclaimed, claimed, true, drawn, points).passed);
    }
    EXPECT_FALSE(
        evaluate(PhysicalEdge::bottom, 7, 9, {bar, bar, behind, behind}, sound, true, drawn, points)
            .passed)
        << "an unclaimed panel taking the reserve's points";

    // These readings passed above. Without a drawn item's frame the claimed overhang is printed as
    // UNMEASURED, although its reading says the bar took it, and the leg fails.
    const auto unmeasured =
        evaluate(PhysicalEdge::bottom, 7, 9, unclaimed, sound, false, std::nullopt, points);
    EXPECT_FALSE(unmeasured.passed);
    EXPECT_NE(unmeasured.facts.find(" overhang=UNMEASURED outside=BEHIND] "
                                    "unmeasured=claimedOverhang(point (550.0, 482.0) outside "
                                    "drawn item which never reached a window)"),
              std::string::npos)
        << unmeasured.facts;
}

} // namespace
} // namespace vorlane::probes::PanelReserveClickThroughChecks
