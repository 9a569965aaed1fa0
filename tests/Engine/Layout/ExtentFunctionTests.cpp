// Breakpoint tables over the sizing scalar: clamping, sorting (NaN scalars included),
// interpolation, shared scalars, monotone tables and constant declarations.
#include "Engine/Layout/ExtentFunction.h"

#include "tests/Engine/Layout/GeometryTestSupport.h"
#include "tests/Support/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace vorlane {
namespace {

using Breakpoint = ExtentFunction::Breakpoint;
using platform::Size;
using test_support::sizeNear;

using test_support::nan;

TEST(ExtentFunction, BreakpointScalarsAreClampedIntoTheUnitRange) {
    EXPECT_EQ(Breakpoint(1.7, {1, 1}).scalar, 1);
    EXPECT_EQ(Breakpoint(-0.2, {1, 1}).scalar, 0);
    EXPECT_EQ(Breakpoint(0.4, {1, 1}).scalar, 0.4);
    EXPECT_EQ(Breakpoint(nan, {1, 1}).scalar, 0);
    EXPECT_FALSE(std::signbit(Breakpoint(-0.0, {1, 1}).scalar));
    // The size is kept as given.
    EXPECT_EQ(Breakpoint(0.5, {-3, 0}).size, (Size{-3, 0}));
}

TEST(ExtentFunction, SizesAcrossTheScalar) {
    const ExtentFunction single({Breakpoint(0.5, {40, 40})});
    const ExtentFunction line({Breakpoint(0, {20, 20}), Breakpoint(1, {60, 30})});
    const ExtentFunction shared(
        {Breakpoint(0.5, {10, 10}), Breakpoint(0.5, {30, 30}), Breakpoint(1, {50, 50})});
    const struct {
        const char* name;
        const ExtentFunction& function;
        double scalar;
        Size expected;
    } cases[] = {
        {"one breakpoint below", single, 0, {40, 40}},
        {"one breakpoint above", single, 1, {40, 40}},
        {"interpolated", line, 0.25, {30, 22.5}},
        {"below the range", line, -3, {20, 20}},
        {"above the range", line, 9, {60, 30}},
        {"a NaN scalar counts as 0", line, nan, {20, 20}},
        {"the first of a shared scalar at it", shared, 0.5, {10, 10}},
        {"below a shared lowest scalar", shared, 0.2, {10, 10}},
        {"just above a shared scalar interpolates from the last of them", shared, 0.75, {40, 40}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(sizeNear(c.function.size(c.scalar), c.expected)) << c.name;
    }
    // At the highest shared scalar the last one gives the size at and above it.
    const ExtentFunction sharedTop(
        {Breakpoint(0, {0, 0}), Breakpoint(1, {5, 5}), Breakpoint(1, {9, 9})});
    EXPECT_TRUE(sizeNear(sharedTop.size(1), {9, 9}));
}

TEST(ExtentFunction, StoresBreakpointsSortedAndStable) {
    const ExtentFunction reversed({Breakpoint(1, {60, 60}), Breakpoint(0, {20, 20})});
    EXPECT_EQ(reversed.breakpointScalars(), (std::vector<double>{0, 1}));
    EXPECT_EQ(reversed.breakpoints().front().size, (Size{20, 20}));

    // A NaN scalar sorts as 0, among the zeros in the order given, so the sort sees a consistent
    // order and lookups stay sound.
    const ExtentFunction withNaN({Breakpoint(0.5, {10, 10}), Breakpoint(nan, {20, 20}),
                                  Breakpoint(0.2, {30, 30}), Breakpoint(0, {40, 40})});
    EXPECT_EQ(withNaN.breakpointScalars(), (std::vector<double>{0, 0, 0.2, 0.5}));
    EXPECT_EQ(withNaN.breakpoints()[0].size, (Size{20, 20}));
    EXPECT_EQ(withNaN.breakpoints()[1].size, (Size{40, 40}));
    EXPECT_TRUE(sizeNear(withNaN.size(0.35), {20, 20}));
}

TEST(ExtentFunction, TablesNeverShrinkAsTheScalarGrows) {
    const auto table = ExtentFunction::table(
        {Breakpoint(0, {40, 40}), Breakpoint(0.5, {30, 50}), Breakpoint(1, {60, 45})});
    EXPECT_EQ(table, ExtentFunction({Breakpoint(0, {40, 40}), Breakpoint(0.5, {40, 50}),
                                     Breakpoint(1, {60, 50})}));
    // Rows are sorted before they are raised; negative sizes start from zero.
    const auto unsorted = ExtentFunction::table(
        {Breakpoint(1, {10, 10}), Breakpoint(0, {-5, -5}), Breakpoint(0.5, {20, 5})});
    EXPECT_EQ(unsorted, ExtentFunction({Breakpoint(0, {0, 0}), Breakpoint(0.5, {20, 5}),
                                        Breakpoint(1, {20, 10})}));
    // A NaN component keeps the running value.
    const auto withNaN = ExtentFunction::table({Breakpoint(0, {10, 10}), Breakpoint(1, {nan, 12})});
    EXPECT_EQ(withNaN.breakpoints()[1].size, (Size{10, 12}));
}

TEST(ExtentFunction, EachSideIsExactlyThatSideOfTheSize) {
    // The size solve sums one side alone; it must be the very number the full size holds.
    const ExtentFunction function({Breakpoint(0, {20.3, 7}), Breakpoint(1.0 / 3, {31.7, 9.1}),
                                   Breakpoint(1.0 / 3, {35, 2}), Breakpoint(0.9, {64.1, 70.7})});
    const auto declaration = ExtentDeclaration::function(function);
    for (const double scalar :
         {-1.0, 0.0, 0.1, 1.0 / 3, 0.34, 0.5, 0.77, 0.9, 0.95, 1.0, 2.0, nan}) {
        const Size size = function.size(scalar);
        EXPECT_EQ(function.side(scalar, true), size.width) << scalar;
        EXPECT_EQ(function.side(scalar, false), size.height) << scalar;
        EXPECT_EQ(declaration.side(scalar, true), size.width) << scalar;
    }
    EXPECT_EQ(ExtentDeclaration::constant({3, 4}).side(0.5, false), 4);
}

TEST(ExtentFunction, RefusesAnEmptyList) {
    EXPECT_THROW(ExtentFunction({}), std::invalid_argument);
    EXPECT_THROW(ExtentFunction::table({}), std::invalid_argument);
}

TEST(ExtentDeclaration, ConstantsAndFunctions) {
    const auto constant = ExtentDeclaration::constant({24, 24});
    EXPECT_EQ(constant.size(0), (Size{24, 24}));
    EXPECT_EQ(constant.size(0.7), (Size{24, 24}));
    EXPECT_TRUE(constant.breakpointScalars().empty());
    const auto function = ExtentDeclaration::function(
        ExtentFunction({Breakpoint(0.25, {8, 8}), Breakpoint(0.75, {16, 16})}));
    EXPECT_EQ(function.size(0.5), (Size{12, 12}));
    EXPECT_EQ(function.breakpointScalars(), (std::vector<double>{0.25, 0.75}));
    EXPECT_NE(constant, ExtentDeclaration::constant({24, 25}));
    EXPECT_NE(ExtentDeclaration::constant({8, 8}),
              ExtentDeclaration::function(ExtentFunction({Breakpoint(0, {8, 8})})));
}

} // namespace
} // namespace vorlane
