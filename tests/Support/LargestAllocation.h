// The largest single allocation some work makes, for tests that show a hostile input
// cannot make a reader ask for much memory.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace vorlane::test_support {

// Whether this build can measure allocations: only under AddressSanitizer does every allocation
// pass a hook.
bool canMeasureAllocations();

// Runs `work` and answers the largest allocation it made, or nothing when this build cannot
// measure (the work still runs). Exceptions from `work` pass through.
std::optional<std::size_t> largestAllocationDuring(const std::function<void()>& work);

// Why a test skips its allocation bound when nothing was measured.
inline constexpr const char* allocationsNotMeasured =
    "allocations are measured only under AddressSanitizer, so the allocation bound is not checked";

} // namespace vorlane::test_support
