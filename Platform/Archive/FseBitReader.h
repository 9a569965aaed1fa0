// Reads an entropy-coded bit stream backwards: the payload is one little-endian number whose
// top bits were written last and are read first. `finalBits` (from -7 to 0) tells how many
// bits of the last byte are unused; those must be zero.
#pragma once

#include "Platform/Archive/ArchiveError.h"

#include <cstdint>
#include <cstring>
#include <span>

namespace vorlane::platform {

class FseBitReader {
public:
    FseBitReader(std::span<const std::uint8_t> payload, int finalBits) : payload_(payload) {
        if (finalBits < -7 || finalBits > 0) {
            throw ArchiveError("an entropy-coded stream declares an invalid final bit count");
        }
        if (payload.empty()) {
            if (finalBits != 0) {
                throw ArchiveError("an entropy-coded stream is empty");
            }
            position_ = 0;
            return;
        }
        const unsigned unused = static_cast<unsigned>(-finalBits);
        if (unused > 0 && (payload.back() >> (8 - unused)) != 0) {
            throw ArchiveError("an entropy-coded stream has stray bits after its end");
        }
        position_ = static_cast<std::int64_t>(payload.size()) * 8 + finalBits;
    }

    // The next `count` bits (at most 32), the first-read bit being the most significant.
    std::uint32_t pull(unsigned count) {
        if (count == 0) {
            return 0;
        }
        if (position_ < static_cast<std::int64_t>(count)) {
            throw ArchiveError("an entropy-coded stream ends before its symbols do");
        }
        position_ -= count;
        const std::size_t byte = static_cast<std::size_t>(position_ >> 3);
        const unsigned shift = static_cast<unsigned>(position_ & 7);
        std::uint64_t word = 0;
        if (byte + 8 <= payload_.size()) {
            std::uint8_t bytes[8];
            std::memcpy(bytes, payload_.data() + byte, 8);
            for (int i = 7; i >= 0; --i) {
                word = (word << 8) | bytes[i];
            }
        } else {
            for (std::size_t i = payload_.size(); i > byte; --i) {
                word = (word << 8) | payload_[i - 1];
            }
        }
        return static_cast<std::uint32_t>((word >> shift) & ((std::uint64_t{1} << count) - 1));
    }

    // Bits not read yet.
    std::int64_t remaining() const { return position_; }

private:
    std::span<const std::uint8_t> payload_;
    std::int64_t position_ = 0;
};

} // namespace vorlane::platform
