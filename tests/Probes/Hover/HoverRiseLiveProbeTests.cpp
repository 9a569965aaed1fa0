// The live hover rise probe's verdict: a rise counts only past half a point, and every reading
// but the displays' sleep decides it.
#include "Probes/Hover/HoverRiseLiveProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

HoverRiseLiveProbe::Reading passing() {
    HoverRiseLiveProbe::Reading reading;
    reading.restLift = 0;
    reading.risenLift = 18;
    reading.heldItsFrame = true;
    reading.hitTestResolves = true;
    reading.isTopmostSubview = true;
    reading.hovered = true;
    reading.fallBackLift = 5;
    reading.neighborRestLift = 0;
    reading.neighborRisenLift = 18;
    reading.revertedExactly = true;
    reading.clickStillResolves = true;
    reading.offDrawsNoRise = true;
    return reading;
}

TEST(HoverRiseLiveVerdict, ARiseOfExactlyHalfAPointIsNoRise) {
    auto reading = passing();
    reading.restLift = 1;
    reading.risenLift = 1.5;
    EXPECT_FALSE(HoverRiseLiveProbe::rose(reading));
    reading.risenLift = 1.5000001;
    EXPECT_TRUE(HoverRiseLiveProbe::rose(reading));

    reading = passing();
    reading.fallBackLift = 17.5;
    EXPECT_FALSE(HoverRiseLiveProbe::peakFellBack(reading));
    reading.neighborRestLift = 17.5;
    EXPECT_FALSE(HoverRiseLiveProbe::neighborRose(reading));
}

TEST(HoverRiseLiveVerdict, EachCriterionFailsThePassButSleepDoesNot) {
    EXPECT_TRUE(HoverRiseLiveProbe::passes(passing()));
    bool HoverRiseLiveProbe::Reading::*const flags[] = {
        &HoverRiseLiveProbe::Reading::heldItsFrame,
        &HoverRiseLiveProbe::Reading::hitTestResolves,
        &HoverRiseLiveProbe::Reading::isTopmostSubview,
        &HoverRiseLiveProbe::Reading::hovered,
        &HoverRiseLiveProbe::Reading::revertedExactly,
        &HoverRiseLiveProbe::Reading::clickStillResolves,
        &HoverRiseLiveProbe::Reading::offDrawsNoRise,
    };
    for (const auto flag : flags) {
        auto reading = passing();
        reading.*flag = false;
        EXPECT_FALSE(HoverRiseLiveProbe::passes(reading));
    }
    auto asleep = passing();
    asleep.displayAsleep = true;
    EXPECT_TRUE(HoverRiseLiveProbe::passes(asleep));
}

TEST(HoverRiseLiveVerdict, DetailPrintsLiftsWithTwoDecimalsAndSecondsWithFour) {
    auto reading = passing();
    reading.sweepSeconds = 0.00123;
    EXPECT_EQ(HoverRiseLiveProbe::detail(reading),
              "rose=true restLift=0.00 risenLift=18.00 heldItsFrame=true hitTestResolves=true "
              "isTopmostSubview=true hovered=true peakFellBack=true neighborRose=true "
              "neighborRestLift=0.00 revertedExactly=true sweepSeconds=0.0012 "
              "clickStillResolves=true offDrawsNoRise=true displayAsleep=false");
}

} // namespace
} // namespace vorlane::probes
