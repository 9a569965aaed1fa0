#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vorlane::test_support {

// An unsigned number written big-endian in `count` bytes, as media containers store them.
inline std::vector<std::uint8_t> bigEndian(std::uint64_t value, int count) {
    std::vector<std::uint8_t> bytes;
    for (int shift = 8 * (count - 1); shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    return bytes;
}

// An ISO base media box: its size, its four-letter type, then its payload.
inline std::vector<std::uint8_t> mediaBox(std::string_view type,
                                          const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> bytes = bigEndian(8 + payload.size(), 4);
    bytes.insert(bytes.end(), type.begin(), type.end());
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

} // namespace vorlane::test_support
