// Deterministic pseudo-random bytes for tests that need input that does not compress.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlane::test_support {

// The same bytes for the same size and seed (xorshift64).
inline std::vector<std::uint8_t> noise(std::size_t size, std::uint64_t seed) {
    std::vector<std::uint8_t> out(size);
    std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
    for (auto& b : out) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    return out;
}

} // namespace vorlane::test_support
