// The finite-state entropy tables of the compressed block format: symbols get runs of
// consecutive states in proportion to their frequencies, and one table serves both decoding
// (state -> symbol, bits to read, next state) and encoding (run backwards).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vorlane::platform {

class FseTable {
public:
    // One decoding state: the symbol it yields, the bits to read, and the base that those bits
    // are added to for the next state. States beyond the frequencies' sum are not valid.
    struct Entry {
        std::uint16_t nextBase = 0;
        std::uint8_t bitCount = 0;
        std::uint8_t symbol = 0;
        bool valid = false;
    };

    // One encoding step: the state before the symbol, and the bits the decoder reads there.
    struct Step {
        std::uint32_t state;
        std::uint32_t bits;
        unsigned bitCount;
    };

    // `stateCount` is a power of two (at most 1,024). Frequencies that add up to more than
    // stateCount, or more symbols than 256, are refused with ArchiveError.
    FseTable(std::span<const std::uint16_t> frequencies, std::uint32_t stateCount);

    std::uint32_t stateCount() const { return stateCount_; }

    // The decoding entry of `state`; ArchiveError for a state the table does not define.
    const Entry& entry(std::uint32_t state) const;

    // Encoding runs from the last symbol to the first: given the state the decoder is in after
    // reading `symbol`, gives the state it must be in before, and the bits that lead from one to
    // the other. `symbol` must have a non-zero frequency.
    Step encode(std::uint32_t stateAfter, std::uint32_t symbol) const;

    // Scales symbol counts to frequencies that add up to exactly `stateCount`, every symbol that
    // occurs keeping at least 1. All-zero counts give all-zero frequencies. The number of symbols
    // that occur must not exceed stateCount.
    static std::vector<std::uint16_t> normalize(std::span<const std::uint32_t> counts,
                                                std::uint32_t stateCount);

private:
    std::uint32_t stateCount_;
    std::vector<Entry> entries_;
    std::vector<std::uint16_t> frequency_;
    std::vector<std::uint16_t> firstState_;
    std::vector<std::uint8_t> shift_;
};

} // namespace vorlane::platform
