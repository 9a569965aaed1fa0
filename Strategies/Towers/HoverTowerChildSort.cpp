// The stable order of a tower's children by their keys.
#include "Strategies/Towers/HoverTowerChildSort.h"

#include "Platform/Text/UnicodeText.h"

#include <algorithm>
#include <numeric>

namespace vorlane {

namespace {

// Negative when a sorts before b, positive when after, zero when they compare equal.
int compareKeys(const HoverTowerChildSort::Key& a, const HoverTowerChildSort::Key& b,
                HoverTowerOrderDirection direction) {
    const bool descending = direction == HoverTowerOrderDirection::descending;
    const auto* idA = a.asID();
    const auto* idB = b.asID();
    if (idA && idB) {
        if (!idA->has_value() || !idB->has_value()) {
            // A missing number goes last in either direction.
            return static_cast<int>(!idA->has_value()) - static_cast<int>(!idB->has_value());
        }
        if (**idA == **idB) {
            return 0;
        }
        const int ascending = **idA < **idB ? -1 : 1;
        return descending ? -ascending : ascending;
    }
    const auto* textA = a.asText();
    const auto* textB = b.asText();
    if (textA && textB) {
        const int order = platform::naturalCompare(*textA, *textB);
        const int sign = (order > 0) - (order < 0);
        return descending ? -sign : sign;
    }
    return 0;
}

} // namespace

std::vector<std::size_t> HoverTowerChildSort::sortedIndices(const std::vector<Key>& keys,
                                                            HoverTowerOrderDirection direction) {
    // A merge sort of our own rather than std::stable_sort: keys of mixed kinds compare equal to
    // each other without being ordered consistently, and the standard sorts require a strict weak
    // order. Merging takes the left run's index unless the right one sorts strictly before it,
    // so ties keep the input order whatever the keys.
    std::vector<std::size_t> indices(keys.size());
    std::iota(indices.begin(), indices.end(), std::size_t{0});
    std::vector<std::size_t> merged(indices.size());
    for (std::size_t width = 1; width < indices.size(); width *= 2) {
        for (std::size_t low = 0; low < indices.size(); low += 2 * width) {
            const std::size_t middle = std::min(low + width, indices.size());
            const std::size_t high = std::min(low + 2 * width, indices.size());
            std::size_t left = low;
            std::size_t right = middle;
            std::size_t out = low;
            while (left < middle && right < high) {
                const bool rightFirst =
                    compareKeys(keys[indices[right]], keys[indices[left]], direction) < 0;
                merged[out++] = rightFirst ? indices[right++] : indices[left++];
            }
            while (left < middle) {
                merged[out++] = indices[left++];
            }
            while (right < high) {
                merged[out++] = indices[right++];
            }
        }
        indices.swap(merged);
    }
    return indices;
}

} // namespace vorlane
