// Content extents of the bar, summed in list order.
#include "Engine/Configuration/ChromeContentAssembly.h"

#include <cstddef>

namespace vorlane::ChromeContentAssembly {

namespace {

// Starts from 0 and adds from left to right, the "list order" that fixes how the rounding of the
// doubles falls.
double sum(const std::vector<double>& values) {
    double total = 0.0;
    for (const double value : values) {
        total += value;
    }
    return total;
}

} // namespace

double settledContentExtent(const std::vector<double>& settledExtents, double gap, double endPad,
                            double itemSize) {
    if (settledExtents.empty()) {
        return itemSize + 2 * endPad;
    }
    // The list has at least one extent here, so the unsigned subtraction cannot wrap. Extents 10,
    // 20 and 30 with gap 4 and endPad 5 give gaps 8 and a length of 10 + (8 + 60) = 78.
    const double gaps = gap * static_cast<double>(settledExtents.size() - 1);
    return 2 * endPad + (gaps + sum(settledExtents));
}

double settledContentExtent(const std::vector<double>& settledExtents, double gap,
                            const std::vector<double>& pairGaps, double endPad, double itemSize) {
    if (settledExtents.empty()) {
        return itemSize + 2 * endPad;
    }
    double gaps = 0.0;
    // Three extents with gap 4 and pairGaps {6} take 6, then 4, so gaps is 10.
    for (std::size_t pair = 0; pair + 1 < settledExtents.size(); ++pair) {
        gaps += pair < pairGaps.size() ? pairGaps[pair] : gap;
    }
    return 2 * endPad + (gaps + sum(settledExtents));
}

} // namespace vorlane::ChromeContentAssembly
