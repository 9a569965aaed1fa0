// The largest single allocation a piece of work makes, for tests that show a hostile input
// cannot make a reader ask for much memory.
#pragma once

#include <cstddef>
#include <functional>

namespace vorlane::test_support {

// Under AddressSanitizer every allocation passes a hook, so the figure is measured; elsewhere it
// is not known and reads as zero. Exceptions from `work` pass through.
std::size_t largestAllocationDuring(const std::function<void()>& work);

} // namespace vorlane::test_support
