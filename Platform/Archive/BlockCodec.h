// A compressed block stream: a run of blocks, each raw ("bvx-"), entropy-coded LZ ("bvx1",
// "bvx2") or byte-oriented LZ ("bvxn"), ended by "bvx$". Matches may reach back into earlier
// blocks of the same stream.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vorlane::platform {

class BlockCodec {
public:
    // Decodes `input`, which must be exactly one block stream, into `output`, which it must fill
    // exactly. Every size a block declares is checked against the room left in `output` before
    // anything is decoded, so the output buffer is all the memory a stream can claim besides
    // one block's bounded literal list. Throws ArchiveError.
    static void decode(std::span<const std::uint8_t> input, std::span<std::uint8_t> output);

    // Compresses `input` with entropy-coded LZ blocks, or stores it in raw blocks when that is
    // not smaller.
    static std::vector<std::uint8_t> encode(std::span<const std::uint8_t> input);

    // Stores `input` in raw blocks.
    static std::vector<std::uint8_t> encodeRaw(std::span<const std::uint8_t> input);
};

} // namespace vorlane::platform
