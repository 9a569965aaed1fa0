// The resident set from /proc/self/statm; the sanitizer's allocator statistics where it runs.
#include "tests/Support/ResidentMemory.h"

#include <cstddef>
#include <fstream>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocator statistics; GCC ships the runtime without its headers.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace vorlane::test_support {

std::uint64_t residentBytesHeld() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    std::uint64_t pages = 0;
    std::uint64_t resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
#endif
}

} // namespace vorlane::test_support
