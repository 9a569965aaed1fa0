// Comparing computed rectangles and sizes in the layout tests, where results are unrounded
// doubles: exact where the arithmetic is exact, within a tolerance where a test says so.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vorlane::test_support {

inline ::testing::AssertionResult
rectNear(const platform::Rect& actual, const platform::Rect& expected, double tolerance = 1e-9) {
    const double diffs[] = {
        actual.origin.x - expected.origin.x, actual.origin.y - expected.origin.y,
        actual.size.width - expected.size.width, actual.size.height - expected.size.height};
    for (const double d : diffs) {
        if (!(std::fabs(d) <= tolerance)) {
            return ::testing::AssertionFailure()
                   << platform::toText(actual) << " is not " << platform::toText(expected);
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult sizeNear(platform::Size actual, platform::Size expected,
                                           double tolerance = 1e-9) {
    if (std::fabs(actual.width - expected.width) <= tolerance &&
        std::fabs(actual.height - expected.height) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << platform::toText(actual) << " is not " << platform::toText(expected);
}

} // namespace vorlane::test_support
