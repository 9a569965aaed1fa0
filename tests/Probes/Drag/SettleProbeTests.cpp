// The settle verdicts: a dropped item glides exactly once; off the bar the neighbour must glide
// and the dragged item start where it was let go; a drop's single glide starts within half a
// point of the release frame on both axes.
#include "Probes/Drag/SettleProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes::SettleChecks {
namespace {

using Motion = FrameMotionPolicy::Motion;

platform::Rect rect(double x, double y, double w = 58, double h = 44) {
    return {{x, y}, {w, h}};
}

TEST(SettleChecks, ADroppedItemGlidesExactlyOnce) {
    EXPECT_TRUE(settleOncePassed(1));
    EXPECT_FALSE(settleOncePassed(0));
    EXPECT_FALSE(settleOncePassed(2));
    EXPECT_EQ(settleOnceDetail(2), "moveCount=2");
}

TEST(SettleChecks, AStartCountsWithinHalfAPointOnBothAxes) {
    const auto expected = rect(100, 10);
    EXPECT_TRUE(startsAt(rect(100.5, 9.5), expected));
    EXPECT_FALSE(startsAt(rect(100.6, 10), expected));
    EXPECT_FALSE(startsAt(rect(100, 10.6), expected));
    // Only the origin counts.
    EXPECT_TRUE(startsAt(rect(100, 10, 1, 1), expected));
}

TEST(SettleChecks, OffTheBarTheNeighbourGlidesAndTheItemStartsWhereItWasLetGo) {
    const auto letGo = rect(581, 12);
    struct Case {
        const char* name;
        std::optional<Motion> neighbour;
        std::vector<platform::Rect> glides;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"both glide", Motion::move(rect(12, 12)), {letGo}, true},
        {"neighbour snaps", Motion::snap(), {letGo}, false},
        {"neighbour appears", Motion::appear(), {letGo}, false},
        {"neighbour undecided", std::nullopt, {letGo}, false},
        {"no glide of the item", Motion::move(rect(12, 12)), {}, false},
        {"glide from the old slot", Motion::move(rect(12, 12)), {rect(12, 12)}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settleBackPassed({c.neighbour, c.glides, letGo}), c.passes) << c.name;
    }
    EXPECT_EQ(settleBackDetail({Motion::move(rect(12, 12)), {}, letGo}),
              "decision=move from (12.0,12.0,58.0,44.0) draggedGlides=0 draggedFrom=none "
              "expectedDraggedFrom=(581.0,12.0,58.0,44.0)");
    EXPECT_EQ(motionText(Motion::snap()), "snap");
    EXPECT_EQ(motionText(Motion::appear()), "appear");
    EXPECT_EQ(motionText(std::nullopt), "none");
}

TEST(SettleChecks, ADropsGlideStartsAtTheReleaseAndHappensOnce) {
    const auto release = rect(187, 12);
    const auto slot = rect(12, 12);
    EXPECT_TRUE(settleOriginPassed({{release}, release, slot}));
    EXPECT_FALSE(settleOriginPassed({{slot}, release, slot}));
    // A second glide fails even when the first starts right.
    EXPECT_FALSE(settleOriginPassed({{release, slot}, release, slot}));
    EXPECT_FALSE(settleOriginPassed({{}, release, slot}));
    EXPECT_EQ(settleOriginDetail({{slot}, release, slot}),
              "from=(12.0,12.0,58.0,44.0) release=(187.0,12.0,58.0,44.0) "
              "preDragSlot=(12.0,12.0,58.0,44.0) delta=(175.0,0.0) glides=1 "
              "startedAtPreDragSlot=true");
    EXPECT_EQ(noGlideDetail(0), "no glide recorded for the dropped item, moveCount=0");
}

} // namespace
} // namespace vorlane::probes::SettleChecks
