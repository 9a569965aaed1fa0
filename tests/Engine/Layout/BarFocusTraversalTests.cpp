// Keyboard focus stepping across the bar's items, wrapping, and kept valid as items come and go.
#include "Engine/Layout/BarFocusTraversal.h"

#include <gtest/gtest.h>

#include <limits>

namespace vorlane {
namespace {

TEST(BarFocusTraversal, StepsWrapAtBothEnds) {
    using D = BarFocusDirection;
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    const struct {
        std::optional<std::int64_t> from;
        BarFocusDirection direction;
        std::int64_t count;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {2, D::forward, 3, 0},
        {0, D::backward, 3, 2},
        {0, D::forward, 1, 0},
        {1, D::forward, 3, 2},
        {std::nullopt, D::forward, 5, 0},
        {std::nullopt, D::backward, 5, 4},
        {std::nullopt, D::forward, 0, std::nullopt},
        {std::nullopt, D::backward, 0, std::nullopt},
        {1, D::forward, -2, std::nullopt},
        {7, D::forward, 3, 2},
        {-5, D::backward, 3, 0},
        {kMax, D::forward, kMax, 1},
        {kMin, D::backward, 3, 0},
        {kMax - 1, D::forward, kMax, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BarFocusTraversal::move(c.from, c.direction, c.count), c.expected)
            << (c.from ? std::to_string(*c.from) : "none") << " of " << c.count;
    }
}

TEST(BarFocusTraversal, ClampsToTheItemsThereAre) {
    EXPECT_EQ(BarFocusTraversal::clamp(9, 4), 3);
    EXPECT_EQ(BarFocusTraversal::clamp(-2, 4), 0);
    EXPECT_EQ(BarFocusTraversal::clamp(2, 4), 2);
    EXPECT_EQ(BarFocusTraversal::clamp(2, 0), std::nullopt);
    EXPECT_EQ(BarFocusTraversal::clamp(std::nullopt, 4), std::nullopt);
}

} // namespace
} // namespace vorlane
