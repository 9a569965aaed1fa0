// Finds repeated byte runs for the compressor: splits input into literal runs, each followed by
// a match that copies earlier bytes. Hash chains over four-byte prefixes, one step of lookahead.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vorlane::platform {

// `literalCount` bytes taken as they are, then `matchLength` bytes copied from `distance` back.
// The last sequence may have no match.
struct LzSequence {
    std::uint32_t literalCount;
    std::uint32_t matchLength;
    std::uint32_t distance;
};

class MatchFinder {
public:
    static constexpr std::uint32_t minimumMatch = 4;

    // Matches never reach further back than `maxDistance`; their lengths are not bounded.
    static std::vector<LzSequence> parse(std::span<const std::uint8_t> input,
                                         std::uint32_t maxDistance);
};

} // namespace vorlane::platform
