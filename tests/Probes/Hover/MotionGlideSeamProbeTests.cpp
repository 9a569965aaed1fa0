// The motion glide seam probe's interior count and leg verdict.
#include "Probes/Hover/MotionGlideSeamProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

using MotionGlideSeamProbe::Series;

TEST(MotionGlideSeamLeg, InteriorSamplesLieMoreThanHalfAPointInsideTheSpan) {
    EXPECT_EQ(MotionGlideSeamProbe::interiorCount({0, 10, 24, 40, 48, 48}), 3);
    // A jump leaves nothing inside.
    EXPECT_EQ(MotionGlideSeamProbe::interiorCount({0, 48, 48}), 0);
    // Within half a point of either end counts as the end.
    EXPECT_EQ(MotionGlideSeamProbe::interiorCount({0, 0.5, 47.5, 48}), 0);
    EXPECT_EQ(MotionGlideSeamProbe::interiorCount({}), 0);
}

TEST(MotionGlideSeamLeg, OneGlidingViewPassesUnlessAnotherWentUnread) {
    const Series glide{0.0, 12.0, 30.0, 48.0};
    const Series still{5.0, 5.0, 5.0};
    const Series unread{1.0, std::nullopt};
    auto outcome = MotionGlideSeamProbe::evaluate("topLevel", {{"a", glide}, {"b", still}});
    EXPECT_TRUE(outcome.passed);
    EXPECT_EQ(outcome.detail, "topLevelOK=true topLevelInterior=[2, 0] topLevelTracked=2");
    outcome = MotionGlideSeamProbe::evaluate("member", {{"a", glide}, {"b", unread}});
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(outcome.detail, "memberOK=false memberInterior=[2] unmeasured=[b] memberTracked=2");
    EXPECT_EQ(outcome.lines.back(),
              "MOTION-GLIDE-SEAM member: b unmeasured (no presentation copy)");
    outcome = MotionGlideSeamProbe::evaluate("member", {});
    EXPECT_EQ(outcome.detail, "memberOK=false unmeasured=[nothing tracked]");
}

} // namespace
} // namespace vorlane::probes
