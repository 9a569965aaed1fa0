// The output of a decompressor: a buffer of the exact declared size that literals and matches
// are written into, with every length and distance checked before a byte moves. Blocks are
// decoded one at a time, each within the size it declares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorlane::platform {

class LzWindow {
public:
    explicit LzWindow(std::span<std::uint8_t> buffer) : buffer_(buffer), limit_(0) {}

    std::size_t position() const { return position_; }
    std::size_t capacity() const { return buffer_.size(); }
    // Bytes the current block may still write.
    std::size_t blockRemaining() const { return limit_ - position_; }

    // Starts a block that declares `size` bytes; ArchiveError when they do not fit.
    void beginBlock(std::uint64_t size);
    // Ends the block; ArchiveError unless it wrote exactly what it declared.
    void endBlock();

    void literals(std::span<const std::uint8_t> bytes);
    // Copies `length` bytes from `distance` bytes back, overlapping copies repeating the bytes.
    void match(std::uint64_t distance, std::uint64_t length);

private:
    std::span<std::uint8_t> buffer_;
    std::size_t position_ = 0;
    std::size_t limit_;
};

} // namespace vorlane::platform
