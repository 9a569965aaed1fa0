// The allocation measure the hostile-input tests rely on must really see allocations, or their
// bounds would pass without measuring anything; where it cannot measure it must say so.
#include "tests/Support/LargestAllocation.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using vorlane::test_support::allocationsNotMeasured;
using vorlane::test_support::canMeasureAllocations;
using vorlane::test_support::largestAllocationDuring;

TEST(LargestAllocation, SeesALargeAllocationMadeByTheWork) {
#if defined(__SANITIZE_ADDRESS__)
    ASSERT_TRUE(canMeasureAllocations()) << "the sanitizer runtime refused the allocation hooks";
#endif
    constexpr std::size_t size = 3 * 1024 * 1024;
    bool ran = false;
    const auto largest = largestAllocationDuring([&ran] {
        auto block = std::make_unique<char[]>(size);
        block[size - 1] = 1;
        ran = true;
    });
    EXPECT_TRUE(ran) << "the work runs whether or not it is measured";
    EXPECT_EQ(largest.has_value(), canMeasureAllocations());
    if (!largest) {
        GTEST_SKIP() << allocationsNotMeasured;
    }
    EXPECT_GE(*largest, size);
    const auto nothing = largestAllocationDuring([] {});
    ASSERT_TRUE(nothing);
    EXPECT_LT(*nothing, size);
}

} // namespace
