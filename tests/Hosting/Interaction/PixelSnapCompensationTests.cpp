// The trailing width left between two origins snapped to whole points.
#include "Hosting/Interaction/PixelSnapCompensation.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

TEST(PixelSnapCompensation, TheSpanLosesBothOriginsRoundedHalvesAwayFromZero) {
    struct Case {
        double leading;
        double trailing;
        double span;
        double expected;
    };
    const Case cases[] = {
        {10, 20, 100, 70},      // whole origins: exactly the span less both
        {10.4, 20.6, 100, 69},  // 100 − 10 − 21
        {0.5, -0.5, 100, 100},  // 1 and −1
        {2.5, 2.5, 10, 4},      // 3 and 3
        {-2.5, 0, 10, 13},      // −3
        {60.5, 104.5, 201, 35}, // 61 and 105
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PixelSnapCompensation::correctedTrailingWidth(c.leading, c.trailing, c.span),
                  c.expected)
            << c.leading << " " << c.trailing << " " << c.span;
    }
}

} // namespace
} // namespace vorlane
