// Band clamping: ordinary values, NaN, infinities, reversed and NaN bands.
#include "Platform/Numbers/Clamp.h"
#include "tests/Support/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace vorlane::platform {
namespace {

using test_support::inf;
using test_support::nan;

struct DoubleCase {
    const char* name;
    double value;
    double lower;
    double upper;
    double expected;
};

TEST(ClampToBand, DoublesLandInsideTheBand) {
    const std::vector<DoubleCase> cases = {
        {"inside", 0.25, 0.0, 1.0, 0.25},
        {"at lower end", 0.0, 0.0, 1.0, 0.0},
        {"at upper end", 1.0, 0.0, 1.0, 1.0},
        {"below", -3.0, 0.0, 1.0, 0.0},
        {"above", 7.5, 0.0, 1.0, 1.0},
        {"negative band", -4.0, -10.0, -5.0, -5.0},
        {"single-point band", 3.0, 2.0, 2.0, 2.0},
        {"NaN gives lower", nan, 0.2, 0.8, 0.2},
        {"NaN gives lower of a wide band", -nan, -100.0, 100.0, -100.0},
        {"+inf clamps to upper", inf, 0.0, 1.0, 1.0},
        {"-inf clamps to lower", -inf, 0.0, 1.0, 0.0},
        {"+inf inside an open band", inf, 0.0, inf, inf},
        {"reversed band, value inside", 0.5, 1.0, 0.0, 1.0},
        {"reversed band, value below", -5.0, 1.0, 0.0, 1.0},
        {"reversed band, value above", 5.0, 1.0, 0.0, 1.0},
        {"reversed band, NaN", nan, 1.0, 0.0, 1.0},
        {"NaN lower limits nothing", -5.0, nan, 1.0, -5.0},
        {"NaN lower, upper still limits", 5.0, nan, 1.0, 1.0},
        {"NaN upper limits nothing", 50.0, 0.0, nan, 50.0},
        {"NaN upper, lower still limits", -5.0, 0.0, nan, 0.0},
        {"NaN value, NaN lower gives upper", nan, nan, 3.0, 3.0},
        {"everything NaN gives zero", nan, nan, nan, 0.0},
        {"no bounds at all", 42.0, nan, nan, 42.0},
    };
    for (const auto& c : cases) {
        const double result = clampToBand(c.value, c.lower, c.upper);
        EXPECT_FALSE(std::isnan(result)) << c.name;
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

struct IntCase {
    const char* name;
    std::int64_t value;
    std::int64_t lower;
    std::int64_t upper;
    std::int64_t expected;
};

TEST(ClampToBand, WholeNumbersLandInsideTheBand) {
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    const std::vector<IntCase> cases = {
        {"inside", 5, 0, 10, 5},
        {"at ends", 0, 0, 10, 0},
        {"below", -1, 0, 10, 0},
        {"above", 11, 0, 10, 10},
        {"single-point band", 9, 4, 4, 4},
        {"extremes below", kMin, -3, 3, -3},
        {"extremes above", kMax, -3, 3, 3},
        {"full range", kMin, kMin, kMax, kMin},
        {"reversed band, value inside", 5, 10, 0, 10},
        {"reversed band, value below", -5, 10, 0, 10},
        {"reversed band, value above", 50, 10, 0, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clampToBand(c.value, c.lower, c.upper), c.expected) << c.name;
    }
}

TEST(FloorToWhole, RoundsDownAndSaturatesWhereAConversionWouldBeUndefined) {
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        std::int64_t expected;
    } cases[] = {
        {2.9, 2},
        {-2.1, -3},
        {-0.0, 0},
        {std::nan(""), 0},
        {inf, kMax},
        {-inf, kMin},
        {1e300, kMax},
        {-1e300, kMin},
        // 2^63 itself is one past the largest whole number; -2^63 is the smallest.
        {9223372036854775808.0, kMax},
        {-9223372036854775808.0, kMin},
        {-1e-300, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(floorToWhole(c.value), c.expected) << c.value;
    }
}

} // namespace
} // namespace vorlane::platform
