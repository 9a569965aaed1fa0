#include "Probes/Rendering/AutoHideLeaveReserveProbe.h"

#include "Platform/UI/View.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/FixtureMakers.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

struct PointCase {
    DockEdge edge;
    platform::Point expected;
};

TEST(AutoHideLeaveReserveProbe, ThePointLiesTwentyTwoPointsPastTheBarAcrossIt) {
    const platform::Rect container{{0, 0}, {400, 60}};
    const platform::Rect column{{0, 0}, {60, 400}};
    const std::vector<PointCase> rows{
        {{Orientation::horizontal, CrossSide::end}, {200, 82}},
        {{Orientation::horizontal, CrossSide::start}, {200, -22}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(leaveReserveProbePoint(row.edge, 60, container), row.expected);
    }
    EXPECT_EQ(leaveReserveProbePoint({Orientation::vertical, CrossSide::end}, 60, column),
              (platform::Point{-22, 200}));
    EXPECT_EQ(leaveReserveProbePoint({Orientation::vertical, CrossSide::start}, 60, column),
              (platform::Point{82, 200}));
}

TEST(AutoHideLeaveReserveProbe, ThePanelMustGrowByTheReserveWithinHalfAPoint) {
    EXPECT_TRUE(panelGrewByReserve(112, 68, 44));
    EXPECT_TRUE(panelGrewByReserve(112.4, 68, 44));
    EXPECT_FALSE(panelGrewByReserve(112.5, 68, 44));
    EXPECT_FALSE(panelGrewByReserve(100, 68, 44));
    EXPECT_FALSE(panelGrewByReserve(68, 68, 44));
}

LeaveReserveReadings sound() {
    LeaveReserveReadings readings;
    readings.claimed = true;
    readings.grew = true;
    readings.whileClaimed = true;
    readings.trackerBounds = {{0, 0}, {1136, 112}};
    readings.containerBounds = {{0, 0}, {1135.5, 68}};
    return readings;
}

struct VerdictCase {
    std::string name;
    LeaveReserveReadings readings;
    bool passed;
    std::string shows;
};

TEST(AutoHideLeaveReserveProbe, EachConditionDecidesAndShowsInTheDetail) {
    std::vector<VerdictCase> cases;
    cases.push_back({"sound", sound(), true, "idleNotOverhangCovered=true claimed=true"});
    auto always = sound();
    always.idleCovered = true;
    cases.push_back({"always covers", always, false, "idleNotOverhangCovered=false"});
    auto stale = sound();
    stale.whileClaimed = false;
    cases.push_back({"not refreshed", stale, false, " overhangCoveredWhileClaimed=false"});
    auto kept = sound();
    kept.afterRelease = true;
    cases.push_back({"keeps the grown area", kept, false, "overhangCoveredAfterRelease=true"});
    auto off = sound();
    off.grew = false;
    cases.push_back({"grew by another amount", off, false, " grewByReserve=false"});
    auto unclaimed = sound();
    unclaimed.claimed = false;
    cases.push_back({"no claim", unclaimed, false, " claimed=false"});
    for (const auto& item : cases) {
        EXPECT_EQ(leaveReservePassed(item.readings), item.passed) << item.name;
        EXPECT_NE(leaveReserveDetail(item.readings).find(item.shows), std::string::npos)
            << item.name << ": " << leaveReserveDetail(item.readings);
    }
}

TEST(AutoHideLeaveReserveProbe, TheDetailNamesEveryPartInItsOrder) {
    EXPECT_EQ(leaveReserveDetail(sound()),
              "idleNotOverhangCovered=true claimed=true grewByReserve=true "
              "overhangCoveredWhileClaimed=true overhangCoveredAfterRelease=false "
              "trackerBounds=(0.0, 0.0, 1136.0, 112.0) itemContainerBounds=(0.0, 0.0, 1135.5, "
              "68.0) reserve=44.0");
}

class LeaveTrackerHoldsTest : public vorlane::test_support::GuiTestSuite {};

// A content view holding the item container and the tracker over it, as the auto-hiding bar
// lays them out.
TEST_F(LeaveTrackerHoldsTest, OnlyTheAreasTheTrackerHoldsCountNotItsFrame) {
    auto content = std::make_shared<platform::View>(platform::Rect{{0, 0}, {400, 60}});
    auto container = std::make_shared<platform::View>(platform::Rect{{0, 0}, {400, 60}});
    content->addSubview(container);
    auto tracker = driving::makeLeaveTracker(content->bounds());
    content->addCoveringSubview(tracker);
    const platform::Point past{200, 82};
    EXPECT_FALSE(leaveTrackerHolds(*tracker, *container, past));
    EXPECT_TRUE(leaveTrackerHolds(*tracker, *container, {200, 30}));

    // The grown panel: the tracker's frame follows at once, its area only once laid out.
    content->setFrame({{0, 0}, {400, 104}});
    EXPECT_EQ(tracker->bounds().size.height, 104);
    EXPECT_FALSE(leaveTrackerHolds(*tracker, *container, past));
    content->layoutSubtreeIfNeeded();
    EXPECT_TRUE(leaveTrackerHolds(*tracker, *container, past));

    content->setFrame({{0, 0}, {400, 60}});
    content->layoutSubtreeIfNeeded();
    EXPECT_FALSE(leaveTrackerHolds(*tracker, *container, past));
}

TEST_F(LeaveTrackerHoldsTest, ThePointIsTakenFromTheContainerToTheTracker) {
    auto content = std::make_shared<platform::View>(platform::Rect{{0, 0}, {400, 100}});
    // The container sits 40 points into the content; the tracker covers the content.
    auto container = std::make_shared<platform::View>(platform::Rect{{0, 40}, {400, 60}});
    content->addSubview(container);
    auto tracker = driving::makeLeaveTracker(content->bounds());
    content->addCoveringSubview(tracker);
    EXPECT_TRUE(leaveTrackerHolds(*tracker, *container, {200, -22}));
    EXPECT_FALSE(leaveTrackerHolds(*tracker, *container, {200, -50}));
}

} // namespace
} // namespace vorlane::probes
