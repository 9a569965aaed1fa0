// Resolving the bar's background against the installed realizers, and the canvas frame
// watchdog's run of short intervals.
#include "Engine/Rendering/BarMaterialResolver.h"
#include "Engine/Rendering/CanvasFrameWatchdog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vorlane {
namespace {

class Realizers final : public BarMaterialRealizing {
public:
    bool isRealizable(const std::string& key) const override { return keys.count(key) != 0; }
    std::set<std::string> keys;
};

constexpr CodableColor red{1, 0, 0, 1};
constexpr CodableColor grey{0.5, 0.5, 0.5, 1};

TEST(BarMaterialResolver, AMaterialNeedsARealizerElseItsFallbackShows) {
    Realizers host;
    const auto frosted = BarMaterial::material("frosted", grey);
    EXPECT_EQ(BarMaterialResolver::resolve(frosted, host), ResolvedBarMaterial::solidColor(grey));
    host.keys.insert("frosted");
    EXPECT_EQ(BarMaterialResolver::resolve(frosted, host),
              ResolvedBarMaterial::material("frosted"));
    EXPECT_EQ(frosted.declaredTone(), grey);
}

TEST(BarMaterialResolver, AnImageAlwaysResolvesToItsFallbackAndASolidToItsColour) {
    Realizers host;
    host.keys = {"", "photo"};
    const auto image = BarMaterial::image(ImageRef::asset("photo"), MediaFill::fit, grey);
    EXPECT_EQ(BarMaterialResolver::resolve(image, host), ResolvedBarMaterial::solidColor(grey));
    EXPECT_EQ(image.declaredTone(), std::nullopt);
    EXPECT_EQ(BarMaterialResolver::resolve(BarMaterial::solid(red), host),
              ResolvedBarMaterial::solidColor(red));
    EXPECT_NE(ResolvedBarMaterial::solidColor(red), ResolvedBarMaterial::solidColor(grey));
    EXPECT_NE(ResolvedBarMaterial::material("a"), ResolvedBarMaterial::material("b"));
}

TEST(CanvasFrameWatchdog, TripsAfterConsecutiveShortIntervalsAndStaysTripped) {
    const CanvasFrameWatchdogBudget budget{10, 3};
    CanvasFrameWatchdogAccumulator accumulator;
    const int counts[] = {9, 9, 10, 9, 9};
    for (const int count : counts) {
        accumulator.record(count, budget);
        EXPECT_FALSE(accumulator.isTripped) << count;
    }
    accumulator.record(9, budget);
    EXPECT_EQ(accumulator, (CanvasFrameWatchdogAccumulator{3, true}));
    accumulator.record(60, budget);
    EXPECT_EQ(accumulator, (CanvasFrameWatchdogAccumulator{3, true}));
    accumulator.reset();
    EXPECT_EQ(accumulator, CanvasFrameWatchdogAccumulator{});
    EXPECT_FALSE(budget.isMiss(10)) << "exactly the minimum is no miss";
    EXPECT_TRUE(budget.isMiss(9));
}

TEST(CanvasFrameWatchdog, ATripCountOfOneOrLessTripsOnTheFirstMiss) {
    for (const std::int64_t trip : {1, 0, -2}) {
        CanvasFrameWatchdogAccumulator accumulator;
        accumulator.record(10, CanvasFrameWatchdogBudget{10, trip});
        EXPECT_FALSE(accumulator.isTripped) << trip;
        accumulator.record(3, CanvasFrameWatchdogBudget{10, trip});
        EXPECT_TRUE(accumulator.isTripped) << trip;
        EXPECT_EQ(accumulator.consecutiveMisses, 1);
    }
}

} // namespace
} // namespace vorlane
