// A sequential source of bytes that the archive reader pulls from: a decompressing stream or
// an archive stored as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorlane::platform {

class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Fills `into` from the current position and moves on; returns fewer bytes only at the end
    // of the content. Throws ArchiveError when the content cannot be produced.
    virtual std::size_t read(std::span<std::uint8_t> into) = 0;

    // Moves on by `count` bytes without handing them out; returns the number passed over,
    // fewer only at the end of the content. Throws ArchiveError like read.
    virtual std::uint64_t skip(std::uint64_t count) = 0;
};

} // namespace vorlane::platform
