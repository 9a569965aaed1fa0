// Fixed-width integers read from and written to byte buffers in a stated byte order. The
// archive headers are little-endian; the compressed-stream framing is big-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlane::platform::byteorder {

template <class T> T loadLittle(const std::uint8_t* bytes, std::size_t width = sizeof(T)) {
    T value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value |= static_cast<T>(bytes[i]) << (8 * i);
    }
    return value;
}

template <class T> T loadBig(const std::uint8_t* bytes, std::size_t width = sizeof(T)) {
    T value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value = static_cast<T>(value << 8) | static_cast<T>(bytes[i]);
    }
    return value;
}

inline void appendLittle(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

inline void appendBig(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t width) {
    for (std::size_t i = width; i > 0; --i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * (i - 1))));
    }
}

inline void storeLittle(std::uint8_t* bytes, std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

} // namespace vorlane::platform::byteorder
