// The block-compressed stream around an archive: "pbze", the 64-bit block size, then for each
// block its decoded and stored sizes (64-bit, big-endian) and its bytes, stored as they are
// when both sizes are equal and as a compressed block stream otherwise. Reading also accepts an
// archive stored without compression ("AA01"), which it hands out unchanged.
#pragma once

#include "Platform/Archive/ByteSource.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vorlane::platform {

class CompressedStream final : public ByteSource {
public:
    static constexpr std::uint64_t defaultBlockSize = 1'048'576;
    // The most a stream may declare a block to hold: a block is decoded whole into memory, so
    // a stream that declares more is refused before anything is given to it.
    static constexpr std::uint64_t largestBlockSize = 16ull << 20;
    static constexpr std::size_t prefixSize = 12;
    static constexpr std::size_t blockPrefixSize = 16;

    // Opens `bytes` for reading, which must outlive the stream. Nothing is ever decoded past
    // `decodedLimit` bytes in all (an archive stored as it is counts whole): every block's
    // declared size is checked against that limit, the stream's block size and
    // largestBlockSize before memory is given to it. The framing and the
    // first block are read here, so a stream that cannot be decompressed at all fails at once.
    // Throws ArchiveError.
    CompressedStream(std::span<const std::uint8_t> bytes, std::uint64_t decodedLimit);

    std::size_t read(std::span<std::uint8_t> into) override;
    std::uint64_t skip(std::uint64_t count) override;

    // The compressed stream of `content`, in blocks of `blockSize` decoded bytes.
    static std::vector<std::uint8_t> compress(std::span<const std::uint8_t> content,
                                              std::uint64_t blockSize = defaultBlockSize);

private:
    // Decodes the next block into the buffer; false at the end of the stream.
    bool loadNextBlock();

    std::span<const std::uint8_t> bytes_;
    std::uint64_t decodedLimit_;
    bool passThrough_ = false;
    std::uint64_t blockSize_ = 0;
    std::size_t inputPosition_ = 0;
    std::uint64_t decodedTotal_ = 0;
    std::vector<std::uint8_t> block_;
    std::span<const std::uint8_t> available_;
};

} // namespace vorlane::platform
