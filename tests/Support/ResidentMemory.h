// What this process holds in memory, for tests that bound what some work may cost.
#pragma once

#include <cstdint>

namespace vorlane::test_support {

// The resident set of this process in bytes. Under AddressSanitizer, whose quarantine of freed
// blocks and shadow of every touched block grow the resident set whatever the code holds, the
// bytes allocated and not yet freed instead.
std::uint64_t residentBytesHeld();

} // namespace vorlane::test_support
