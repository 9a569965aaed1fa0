// Measures allocations through the sanitizer runtime's hooks when the build has them.
#include "tests/Support/LargestAllocation.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's hook registration; GCC ships the runtime without its headers.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*,
                                                                  std::size_t),
                                                         void (*)(const volatile void*));
#endif

namespace vorlane::test_support {
namespace {

#if defined(__SANITIZE_ADDRESS__)
std::atomic<bool> trackingAllocations{false};
std::atomic<std::size_t> largestAllocation{0};
void onAllocation(const volatile void*, std::size_t size) {
    if (!trackingAllocations.load(std::memory_order_relaxed)) {
        return;
    }
    std::size_t seen = largestAllocation.load(std::memory_order_relaxed);
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
    }
}
void onRelease(const volatile void*) {}
// Zero when the runtime refused the hooks (it keeps only a few pairs).
const int allocationHooks = __sanitizer_install_malloc_and_free_hooks(onAllocation, onRelease);
#endif

} // namespace

bool canMeasureAllocations() {
#if defined(__SANITIZE_ADDRESS__)
    return allocationHooks != 0;
#else
    return false;
#endif
}

std::optional<std::size_t> largestAllocationDuring(const std::function<void()>& work) {
    if (!canMeasureAllocations()) {
        work();
        return std::nullopt;
    }
#if defined(__SANITIZE_ADDRESS__)
    largestAllocation = 0;
    trackingAllocations = true;
    try {
        work();
    } catch (...) {
        trackingAllocations = false;
        throw;
    }
    trackingAllocations = false;
    return largestAllocation.load();
#else
    return std::nullopt;
#endif
}

} // namespace vorlane::test_support
