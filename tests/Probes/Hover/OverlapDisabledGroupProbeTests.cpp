// The overlap disabled group probe's member findings and verdict.
#include "Probes/Hover/OverlapDisabledGroupProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

using namespace OverlapDisabledGroupProbe;

TEST(OverlapDisabledGroupMembers, NeighboursMayTouchOrOverlapByHalfAPoint) {
    const auto touching = measureMembers({{20, 10}, {0, 10}, {10, 10}});
    EXPECT_FALSE(touching.overlap);
    EXPECT_FALSE(touching.degenerate);
    EXPECT_FALSE(measureMembers({{0, 10}, {9.5, 10}}).overlap);
    EXPECT_TRUE(measureMembers({{9.4, 10}, {0, 10}}).overlap);
}

TEST(OverlapDisabledGroupMembers, HalfAPointOrThinnerIsDegenerate) {
    EXPECT_TRUE(measureMembers({{0, 10}, {10, 0.5}}).degenerate);
    EXPECT_FALSE(measureMembers({{0, 10}, {10, 0.51}}).degenerate);
}

TEST(OverlapDisabledGroupVerdict, WantsTheGroupLongerByMoreThanHalfAPoint) {
    const MemberFindings clean;
    EXPECT_TRUE(holds(100, 100.6, clean));
    EXPECT_FALSE(holds(100, 100.5, clean));
    EXPECT_FALSE(holds(0, 0, clean));
    EXPECT_FALSE(holds(100, 200, MemberFindings{true, false}));
    EXPECT_FALSE(holds(100, 200, MemberFindings{false, true}));
}

} // namespace
} // namespace vorlane::probes
