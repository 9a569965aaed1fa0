// Bounds-checked writing of literals and matches into a decompressor's output.
#include "Platform/Archive/LzWindow.h"

#include "Platform/Archive/ArchiveError.h"

#include <algorithm>
#include <cstring>

namespace vorlane::platform {

void LzWindow::beginBlock(std::uint64_t size) {
    if (size > buffer_.size() - position_) {
        throw ArchiveError("a compressed block declares more bytes than its stream holds");
    }
    limit_ = position_ + static_cast<std::size_t>(size);
}

void LzWindow::endBlock() {
    if (position_ != limit_) {
        throw ArchiveError("a compressed block decodes to fewer bytes than it declares");
    }
}

void LzWindow::literals(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > blockRemaining()) {
        throw ArchiveError("a compressed block decodes past the size it declares");
    }
    if (!bytes.empty()) {
        std::memcpy(buffer_.data() + position_, bytes.data(), bytes.size());
    }
    position_ += bytes.size();
}

void LzWindow::match(std::uint64_t distance, std::uint64_t length) {
    if (length > blockRemaining()) {
        throw ArchiveError("a compressed block decodes past the size it declares");
    }
    if (length == 0) {
        return;
    }
    if (distance == 0 || distance > position_) {
        throw ArchiveError("a compressed block refers to bytes before the start of its output");
    }
    std::uint8_t* out = buffer_.data() + position_;
    const std::uint8_t* from = out - distance;
    const auto count = static_cast<std::size_t>(length);
    if (distance >= length) {
        std::memcpy(out, from, count);
    } else {
        // Overlapping: each byte may be one this match has just written.
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = from[i];
        }
    }
    position_ += count;
}

} // namespace vorlane::platform
