// Writes an entropy-coded bit stream forwards, least significant bits first, so that a
// FseBitReader reading from the end meets the values in the opposite order.
#pragma once

#include <cstdint>
#include <vector>

namespace vorlane::platform {

class FseBitWriter {
public:
    explicit FseBitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    // Appends the low `count` bits (at most 32) of `value`.
    void push(std::uint32_t value, unsigned count) {
        if (count == 0) {
            return;
        }
        const std::uint64_t masked = value & ((std::uint64_t{1} << count) - 1);
        accumulator_ |= masked << pending_;
        pending_ += count;
        while (pending_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(accumulator_));
            accumulator_ >>= 8;
            pending_ -= 8;
        }
    }

    // Writes the last partial byte and returns the final bit count a reader needs: minus the
    // number of unused bits in the last byte.
    int finish() {
        if (pending_ == 0) {
            return 0;
        }
        out_.push_back(static_cast<std::uint8_t>(accumulator_));
        const int unused = 8 - static_cast<int>(pending_);
        accumulator_ = 0;
        pending_ = 0;
        return -unused;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t accumulator_ = 0;
    unsigned pending_ = 0;
};

} // namespace vorlane::platform
