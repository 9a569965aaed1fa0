// Size solving over extent declarations at several available lengths, the declaration gate,
// totals, the shared icon size, and the whole-point hand-down of lengths and paddings.
#include "Engine/Layout/SizeSolving.h"

#include "tests/Support/Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using Breakpoint = ExtentFunction::Breakpoint;
using platform::Size;

// The gap is captured by value, so the returned function stays valid after this call; the pair
// index and the scalar are ignored.
SizeSolve::GapAtScalar fixedGap(double gap) {
    return [gap](std::int64_t, double) { return gap; };
}

// Sizes between breakpoints are interpolated linearly: at 0.8 the side is 30 + 10 × 0.3 / 0.5 =
// 36, which the mixed cases below rely on.
ExtentDeclaration icon() {
    return ExtentDeclaration::function(ExtentFunction(
        {Breakpoint(0, {20, 20}), Breakpoint(0.5, {30, 30}), Breakpoint(1, {40, 40})}));
}

// Candidates are tried from the largest scalar down, and the first whose total is no more than the
// available length wins. If none fits, the result is scalar 0 with the sizes there, even though
// they are too long.
TEST(SizeSolve, PicksTheLargestCandidateThatFits) {
    const std::vector<ExtentDeclaration> constants(3, ExtentDeclaration::constant({40, 40}));
    const std::vector<ExtentDeclaration> icons(2, icon());
    // A third item whose only breakpoint in between is 0.8.
    std::vector<ExtentDeclaration> mixed = icons;
    // This item stays 10 wide up to 0.8 and then grows to 50, so 0.8 is a candidate that the icons
    // alone would not offer.
    mixed.push_back(ExtentDeclaration::function(ExtentFunction(
        {Breakpoint(0, {10, 10}), Breakpoint(0.8, {10, 10}), Breakpoint(1, {50, 10})})));
    struct Case {
        const char* name;
        // A reference, so the vectors above must outlive the list of cases.
        const std::vector<ExtentDeclaration>& declarations;
        double gap;
        double available;
        double scalar;
        std::vector<Size> sizes;
    };
    // With icons and 65 available, a scalar of 0.625 would fill the length exactly, yet 0.5 is
    // chosen because only breakpoints are tried. With mixed, scalar 1 needs 40 + 40 + 50 + 4 = 134
    // and 0.8 needs 36 + 36 + 10 + 4 = 86, so 104 takes 0.8 while 85 falls to 0.5, which needs 74.
    const std::vector<Case> cases{
        {"equality fits", constants, 4, 128, 1, {{40, 40}, {40, 40}, {40, 40}}},
        {"nothing fits: scalar 0 and the sizes there",
         constants,
         4,
         127,
         0,
         {{40, 40}, {40, 40}, {40, 40}}},
        {"everything fits at full size", icons, 0, 80, 1, {{40, 40}, {40, 40}}},
        {"a breakpoint, never a scalar in between", icons, 0, 65, 0.5, {{30, 30}, {30, 30}}},
        {"the smallest candidate", icons, 0, 45, 0, {{20, 20}, {20, 20}}},
        {"breakpoints of every declaration are candidates",
         mixed,
         2,
         104,
         0.8,
         {{36, 36}, {36, 36}, {10, 10}}},
        {"one point short of a candidate falls to the next",
         mixed,
         2,
         85,
         0.5,
         {{30, 30}, {30, 30}, {10, 10}}},
    };
    for (const auto& test : cases) {
        const auto result =
            SizeSolve::solve(test.declarations, Axis::row, fixedGap(test.gap), test.available);
        // The scalar is compared exactly because it is one of the breakpoints itself; the sizes
        // get a tolerance because they may be interpolated.
        EXPECT_EQ(result.scalar, test.scalar) << test.name;
        ASSERT_EQ(result.sizes.size(), test.sizes.size()) << test.name;
        for (std::size_t i = 0; i < test.sizes.size(); ++i) {
            EXPECT_NEAR(result.sizes[i].width, test.sizes[i].width, 1e-9) << test.name;
            EXPECT_NEAR(result.sizes[i].height, test.sizes[i].height, 1e-9) << test.name;
        }
    }
}

// An empty list gives scalar 1 even for a negative length, where a total of 0 would not fit.
TEST(SizeSolve, NoDeclarationsGiveFullSize) {
    for (const double available : {-10.0, 0.0, 500.0}) {
        EXPECT_EQ(SizeSolve::solve({}, Axis::row, fixedGap(8), available),
                  (SizeSolveResult{1, {}}));
    }
}

TEST(SizeSolve, AColumnSumsHeights) {
    // Three items of 40 × 10 take 30 as a column but 120 as a row, so the same length of 30 fits
    // one axis and not the other.
    const std::vector<ExtentDeclaration> tall(3, ExtentDeclaration::constant({40, 10}));
    EXPECT_EQ(SizeSolve::solve(tall, Axis::column, fixedGap(0), 30).scalar, 1);
    EXPECT_EQ(SizeSolve::solve(tall, Axis::row, fixedGap(0), 30).scalar, 0);
}

TEST(SizeSolve, AsksTheGapOfEveryPairAtEachCandidateInOrder) {
    // Records each question in order, so the test sees which candidates were tried as well as the
    // result.
    std::vector<std::pair<std::int64_t, double>> asked;
    const auto gap = [&](std::int64_t index, double scalar) {
        asked.emplace_back(index, scalar);
        // Gaps that shrink with the scalar: 10 at full size, 0 at the smallest.
        return 10 * scalar;
    };
    const std::vector<ExtentDeclaration> icons(3, icon());
    // At 1: 120 + 20; at 0.5: 90 + 10 = 100.
    const auto result = SizeSolve::solve(icons, Axis::row, gap, 100);
    EXPECT_EQ(result.scalar, 0.5);
    // Three items have two pairs, asked in index order for each candidate. Scalar 0 is missing
    // because the search ends once 0.5 fits, at exactly 100.
    const std::vector<std::pair<std::int64_t, double>> expected{{0, 1}, {1, 1}, {0, 0.5}, {1, 0.5}};
    EXPECT_EQ(asked, expected);
}

TEST(SizeSolve, ANaNTotalDoesNotFit) {
    // The total is NaN at every candidate above 0. A comparison with NaN is false, so those
    // candidates are passed over although 1000 would hold two icons at any size.
    const auto nanGap = [](std::int64_t, double scalar) {
        return scalar > 0 ? std::numeric_limits<double>::quiet_NaN() : 0.0;
    };
    const std::vector<ExtentDeclaration> icons(2, icon());
    EXPECT_EQ(SizeSolve::solve(icons, Axis::row, nanGap, 1000).scalar, 0);
}

// Answers with a set declaration and counts how often it is asked. The counter belongs to the test
// and must outlive this object; several elements can share one.
struct Fixed final : SizeDeclaring {
    explicit Fixed(std::optional<ExtentDeclaration> declaration, int* reads)
        : declaration(std::move(declaration)), reads(reads) {}
    std::optional<ExtentDeclaration> extentDeclaration() const override {
        // The method is const, but the count lies behind a pointer, so it can still change.
        ++*reads;
        return declaration;
    }
    std::optional<ExtentDeclaration> declaration;
    int* reads;
};

TEST(SizeDeclarationGate, AbsentAsSoonAsOneElementCannotSay) {
    int reads = 0;
    const Fixed a(ExtentDeclaration::constant({1, 1}), &reads);
    const Fixed silent(std::nullopt, &reads);
    const Fixed c(ExtentDeclaration::constant({3, 3}), &reads);
    EXPECT_EQ(SizeDeclarationGate::declare({&a, &silent, &c}), std::nullopt);
    // The first element and the silent one were read; the third was not, because the gate stops at
    // the first element without a declaration.
    EXPECT_EQ(reads, 2);
    const auto all = SizeDeclarationGate::declare({&a, &c});
    ASSERT_TRUE(all);
    EXPECT_EQ(*all, (std::vector<ExtentDeclaration>{ExtentDeclaration::constant({1, 1}),
                                                    ExtentDeclaration::constant({3, 3})}));
    // No elements gives a present but empty list, which callers can tell apart from the absent
    // result of a silent element.
    const auto none = SizeDeclarationGate::declare({});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(SizeSolve, TotalsAndMainComponents) {
    const std::vector<Size> sizes{{10, 1}, {20, 2}, {30, 3}};
    std::vector<std::int64_t> asked;
    // The gap after item 0 is 1 and after item 1 is 2, so the row totals 60 + 3 = 63. Uneven gaps
    // would reveal a wrong index.
    const auto gap = [&](std::int64_t index) {
        asked.push_back(index);
        return static_cast<double>(index + 1);
    };
    EXPECT_EQ(SizeSolve::totalMain(sizes, Axis::row, gap), 63);
    EXPECT_EQ(asked, (std::vector<std::int64_t>{0, 1}));
    EXPECT_EQ(SizeSolve::totalMain(sizes, Axis::column, [](std::int64_t) { return 0.0; }), 6);
    // A gap of 100 would show at once if it were asked for a single item, or for none, as in the
    // next check.
    EXPECT_EQ(SizeSolve::totalMain({{7, 7}}, Axis::row, [](std::int64_t) { return 100.0; }), 7);
    EXPECT_EQ(SizeSolve::totalMain({}, Axis::row, [](std::int64_t) { return 100.0; }), 0);
    EXPECT_EQ(SizeSolve::mainComponents(sizes, Axis::row), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(SizeSolve::mainComponents(sizes, Axis::column), (std::vector<double>{1, 2, 3}));
}

// Rounding goes towards negative infinity, not towards zero: -0.5 becomes -1. With a single
// breakpoint the size is the same at every scalar, so 0.3 and 1 need no interpolation.
TEST(SiblingSet, SharedIconSizeRoundsDown) {
    const SiblingSet siblings{ExtentFunction({Breakpoint(0, {31.9, 31.2})})};
    EXPECT_EQ(siblings.sharedIconSize(0.3), (Size{31, 31}));
    const SiblingSet negative{ExtentFunction({Breakpoint(0, {-0.5, 2.99})})};
    EXPECT_EQ(negative.sharedIconSize(1), (Size{-1, 2}));
}

// Each running end is scaled to the parent and rounded down, and a share is the distance between
// two neighbouring ends. For {1, 1, 1} in 10 the ends are 3, 6 and 10, hence 3, 3 and 4. With {10,
// 10} and a gap of 10 the ends are 10 and 30, so the gap falls into the second share. For {20,
// -10} the first end would be 20 and is held at 10, which leaves 0 for the second.
TEST(SizeAssignDown, SharesAddUpToTheParent) {
    const struct {
        const char* name;
        std::vector<double> lengths;
        double gap;
        std::int64_t parent;
        std::vector<std::int64_t> expected;
    } cases[] = {
        {"the parent at its natural length", {10, 20, 30}, 0, 60, {10, 20, 30}},
        {"half the length", {10, 20, 30}, 0, 30, {5, 10, 15}},
        {"the remainder goes last", {1, 1, 1}, 0, 10, {3, 3, 4}},
        {"all zero lengths", {0, 0, 0}, 0, 10, {0, 0, 0}},
        {"a gap counts in the later element's share", {10, 10}, 10, 30, {10, 20}},
        // The running end falls a hair short of the total, so the last boundary scaled to the
        // parent would round down to one point less than it.
        {"rounding never loses the last point",
         {23.0, 40.2, 27.5, 43.05},
         0.32,
         37,
         {6, 11, 8, 12}},
        {"a length beyond the parent cannot take more than there is", {20, -10}, 0, 10, {10, 0}},
        {"no parent to share", {5, 5}, 0, 0, {0, 0}},
        {"nothing", {}, 3, 10, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SizeAssignDown::assign(c.lengths, c.gap, c.parent), c.expected) << c.name;
    }
}

TEST(SizeAssignDown, SharesOfNonNegativeLengthsAlwaysAddUp) {
    // Lengths with up to three decimals and gaps of two, as sizes and gaps come out of scaling.
    const auto bytes = test_support::noise(4000, 16);
    std::size_t next = 0;
    // The index wraps around because 400 rounds can ask for more than the 4000 bytes: a round with
    // six lengths draws fifteen.
    const auto draw = [&] { return static_cast<int>(bytes[next++ % bytes.size()]); };
    for (int round = 0; round < 400; ++round) {
        const int count = 2 + draw() % 5;
        std::vector<double> lengths;
        for (int i = 0; i < count; ++i) {
            // Two bytes make a length of up to 65.535, and the division by 1000 brings in
            // fractions that binary floating point cannot hold exactly, which is where a last
            // point could get lost.
            lengths.push_back((draw() * 256 + draw()) / 1000.0);
        }
        const double gap = draw() / 100.0;
        const std::int64_t parent = 1 + draw() * 2;
        const auto shares = SizeAssignDown::assign(lengths, gap, parent);
        // std::accumulate sums in the type of its initial value, so the explicit 64-bit zero keeps
        // the sum from being narrowed to int.
        EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), std::int64_t{0}), parent);
        for (const auto share : shares) {
            EXPECT_GE(share, 0);
        }
    }
}

TEST(SizeAssignDown, RootBoxAndPaddings) {
    EXPECT_EQ(SizeAssignDown::rootBox({10.5, 20.25}, 4.1), 34);
    EXPECT_EQ(SizeAssignDown::rootBox({}, 4), 0);
    EXPECT_EQ(SizeAssignDown::rootBox({std::numeric_limits<double>::infinity()}, 0),
              std::numeric_limits<std::int64_t>::max());

    // Paddings are rounded down and negative ones count as 0, so 8.7 and -2 become 8 and 0. When
    // both exceed the parent they share it in proportion: 30 and 10 in 20 become 15 and 5. For 7
    // and 7 in 9 the leading 4.5 is rounded down to 4 and the trailing side takes the remaining 5.
    const struct {
        double leading;
        double trailing;
        std::int64_t parent;
        std::pair<std::int64_t, std::int64_t> expected;
    } cases[] = {
        {8, 8, 100, {8, 8}},  {8.7, -2, 100, {8, 0}}, {30, 10, 20, {15, 5}},
        {-1, -1, 10, {0, 0}}, {7, 7, 9, {4, 5}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SizeAssignDown::clampedPadding(c.leading, c.trailing, c.parent), c.expected)
            << c.leading << " " << c.trailing << " " << c.parent;
    }
}

} // namespace
} // namespace vorlane
