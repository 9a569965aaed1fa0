// One block of the entropy-coded LZ kind ("bvx2", and its unpacked-header form "bvx1"):
// literals and (literal count, match length, distance) triples, each coded with finite-state
// entropy tables whose frequencies travel in the block header.
#pragma once

#include "Platform/Archive/LzWindow.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vorlane::platform {

// L literals copied from the literal list, then M bytes copied from D bytes back.
struct LzTriple {
    std::uint32_t literalCount;
    std::uint32_t matchLength;
    std::uint32_t distance;
};

class EntropyBlock {
public:
    static constexpr std::uint32_t maxLiteralCount = 315;
    static constexpr std::uint32_t maxMatchLength = 2359;
    static constexpr std::uint32_t maxDistance = 262139;
    static constexpr std::uint32_t maxLiteralsPerBlock = 40000;
    static constexpr std::uint32_t maxTriplesPerBlock = 10000;

    // Decodes the block that starts `input` (magic included) into the window and returns the
    // number of input bytes it takes. `previousDistance` is the distance a triple repeats when
    // it codes distance 0. Throws ArchiveError on any damage; nothing is allocated beyond what
    // the window and the block's bounded literal list need.
    static std::size_t decode(std::span<const std::uint8_t> input, LzWindow& window,
                              std::uint32_t& previousDistance);

    // Appends a "bvx2" block. `literals` are the triples' literal bytes in order; every triple
    // keeps the limits above and carries a real distance (at least 1, and no further back than
    // the bytes before it), literal-only triples included, so a decoder that checks distances
    // on every triple accepts the block.
    static void encode(std::span<const std::uint8_t> literals, std::span<const LzTriple> triples,
                       std::vector<std::uint8_t>& out);
};

} // namespace vorlane::platform
