// The page's frame count as the watchdog takes it: whole, never negative, capped, and 0 for
// answers that are no count.
#include "Hosting/Canvas/CanvasFrameCount.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace vorlane {
namespace {

struct CountCase {
    std::optional<double> answer;
    std::int64_t frames;
};

TEST(CanvasFrameCount, AnswersThatAreNoCountAreCappedBeforeConversion) {
    const double infinity = std::numeric_limits<double>::infinity();
    const std::vector<CountCase> cases = {
        {std::nullopt, 0},
        {0.0, 0},
        {-0.0, 0},
        {17.0, 17},
        {17.9, 17},
        {0.5, 0},
        {-3.0, 0},
        {-infinity, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {infinity, CanvasFrameCount::maximum},
        {1e300, CanvasFrameCount::maximum},
        {9.3e18, CanvasFrameCount::maximum},
        {2147483647.0, 2147483647},
        {2147483648.0, 2147483647},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CanvasFrameCount::fromPageAnswer(c.answer), c.frames)
            << (c.answer ? *c.answer : -999.0);
    }
}

} // namespace
} // namespace vorlane
