// Building the entropy tables from frequencies, and scaling counts to frequencies.
#include "Platform/Archive/FseTable.h"

#include "Platform/Archive/ArchiveError.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace vorlane::platform {

namespace {

// The shift that brings a frequency into [stateCount, 2 * stateCount).
unsigned shiftFor(std::uint32_t frequency, std::uint32_t stateCount) {
    return static_cast<unsigned>(std::countl_zero(frequency) - std::countl_zero(stateCount));
}

} // namespace

FseTable::FseTable(std::span<const std::uint16_t> frequencies, std::uint32_t stateCount)
    : stateCount_(stateCount), entries_(stateCount), frequency_(frequencies.size()),
      firstState_(frequencies.size()), shift_(frequencies.size()) {
    if (frequencies.size() > 256) {
        throw ArchiveError("an entropy table has too many symbols");
    }
    std::uint32_t offset = 0;
    for (std::size_t symbol = 0; symbol < frequencies.size(); ++symbol) {
        const std::uint32_t f = frequencies[symbol];
        frequency_[symbol] = static_cast<std::uint16_t>(f);
        if (f == 0) {
            continue;
        }
        if (f > stateCount_ - offset) {
            throw ArchiveError("an entropy table's frequencies add up to more than its states");
        }
        const unsigned k = shiftFor(f, stateCount_);
        firstState_[symbol] = static_cast<std::uint16_t>(offset);
        shift_[symbol] = static_cast<std::uint8_t>(k);
        // The first `wide` states of the symbol read k bits and land in the upper part of the
        // state range; the rest read k - 1 bits and tile the lower part.
        const std::uint32_t wide = ((2 * stateCount_) >> k) - f;
        for (std::uint32_t j = 0; j < f; ++j) {
            Entry& e = entries_[offset + j];
            e.symbol = static_cast<std::uint8_t>(symbol);
            e.valid = true;
            if (j < wide) {
                e.bitCount = static_cast<std::uint8_t>(k);
                e.nextBase = static_cast<std::uint16_t>(((f + j) << k) - stateCount_);
            } else {
                e.bitCount = static_cast<std::uint8_t>(k - 1);
                e.nextBase = static_cast<std::uint16_t>((j - wide) << (k - 1));
            }
        }
        offset += f;
    }
}

const FseTable::Entry& FseTable::entry(std::uint32_t state) const {
    if (state >= stateCount_ || !entries_[state].valid) {
        throw ArchiveError("an entropy-coded stream reaches a state its table does not define");
    }
    return entries_[state];
}

FseTable::Step FseTable::encode(std::uint32_t stateAfter, std::uint32_t symbol) const {
    const std::uint32_t f = frequency_[symbol];
    const unsigned k = shift_[symbol];
    const std::uint32_t lowerEnd = (f << k) - stateCount_;
    if (stateAfter >= lowerEnd) {
        const std::uint32_t j = ((stateAfter + stateCount_) >> k) - f;
        return {firstState_[symbol] + j, stateAfter & ((1u << k) - 1), k};
    }
    const std::uint32_t wide = ((2 * stateCount_) >> k) - f;
    const std::uint32_t j = wide + (stateAfter >> (k - 1));
    return {firstState_[symbol] + j, stateAfter & ((1u << (k - 1)) - 1), k - 1};
}

std::vector<std::uint16_t> FseTable::normalize(std::span<const std::uint32_t> counts,
                                               std::uint32_t stateCount) {
    std::vector<std::uint16_t> frequencies(counts.size(), 0);
    std::uint64_t total = 0;
    for (const std::uint32_t c : counts) {
        total += c;
    }
    if (total == 0) {
        return frequencies;
    }
    std::int64_t sum = 0;
    std::size_t largest = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] == 0) {
            continue;
        }
        const std::uint64_t scaled = (std::uint64_t{counts[i]} * stateCount + total / 2) / total;
        frequencies[i] = static_cast<std::uint16_t>(std::max<std::uint64_t>(1, scaled));
        sum += frequencies[i];
        if (counts[i] > counts[largest]) {
            largest = i;
        }
    }
    std::int64_t excess = sum - static_cast<std::int64_t>(stateCount);
    if (excess < 0) {
        frequencies[largest] = static_cast<std::uint16_t>(frequencies[largest] - excess);
        return frequencies;
    }
    // Take the excess from the largest frequencies, never below 1.
    while (excess > 0) {
        const auto it = std::max_element(frequencies.begin(), frequencies.end());
        const std::int64_t spare = *it - 1;
        if (spare <= 0) {
            throw ArchiveError("more symbols occur than an entropy table has states");
        }
        const std::int64_t take = std::min(excess, std::max<std::int64_t>(1, spare / 2));
        *it = static_cast<std::uint16_t>(*it - take);
        excess -= take;
    }
    return frequencies;
}

} // namespace vorlane::platform
