// The allocation measure the hostile-input tests rely on must really see allocations, or their
// bounds would pass without measuring anything.
#include "tests/Support/LargestAllocation.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(LargestAllocation, SeesALargeAllocationMadeByTheWork) {
#if defined(__SANITIZE_ADDRESS__)
    constexpr std::size_t size = 3 * 1024 * 1024;
    const std::size_t largest = vorlane::test_support::largestAllocationDuring([] {
        auto block = std::make_unique<char[]>(size);
        block[size - 1] = 1;
    });
    EXPECT_GE(largest, size);
    EXPECT_LT(vorlane::test_support::largestAllocationDuring([] {}), size);
#else
    GTEST_SKIP() << "allocations are measured only under AddressSanitizer";
#endif
}

} // namespace
