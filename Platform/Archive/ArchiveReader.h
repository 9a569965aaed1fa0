// Reads archive entries in order from a byte source: each entry's header, then, on request,
// the data of its blobs. Data not asked for is passed over when the next header is read.
#pragma once

#include "Platform/Archive/ArchiveHeader.h"
#include "Platform/Archive/ByteSource.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace vorlane::platform {

class ArchiveReader {
public:
    // Looks at the first four bytes, when there are any, so that content that is no archive
    // fails here rather than at the first header. An empty source is an archive of no entries.
    // Throws ArchiveError.
    explicit ArchiveReader(ByteSource& source);

    // The next entry's header, or none after the last entry. Throws ArchiveError when the
    // archive is damaged, including data of the previous entry that cannot be passed over.
    std::optional<ArchiveHeader> readHeader();

    // Fills `into`, whose size must be the blob's, with the current entry's blob of that key.
    // Blobs are read in the order they follow the header; a blob already passed cannot be read.
    void readBlob(std::string_view key, std::span<std::uint8_t> into);
    // Hands the current entry's blob of that key to `take` in order, in pieces of at most
    // `buffer`'s size read into `buffer` (never empty), so a blob of any size is read through a
    // bounded buffer. Throws like readBlob, and whatever `take` throws.
    void readBlobInPieces(std::string_view key, std::span<std::uint8_t> buffer,
                          const std::function<void(std::span<const std::uint8_t>)>& take);

private:
    // The blob of that key, once the data before it was passed over.
    std::uint64_t openBlob(std::string_view key);
    void readExactly(std::span<std::uint8_t> into);
    void skipExactly(std::uint64_t count);

    ByteSource& source_;
    std::array<std::uint8_t, 4> firstBytes_{};
    std::size_t firstBytesPending_ = 0;
    std::optional<ArchiveHeader> current_;
    std::uint64_t dataSize_ = 0;
    std::uint64_t dataPosition_ = 0;
};

} // namespace vorlane::platform
