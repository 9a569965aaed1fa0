// The length of the bar's content along its main axis, added up from the settled extents of its
// items: what a bar that hugs its content is as long as.
#pragma once

#include <vector>

namespace vorlane::ChromeContentAssembly {

// No items: itemSize + 2 × endPad (an empty bar is one item long with its end room). Otherwise
// 2 × endPad + (gap × (n − 1) + the extents). Nothing is clamped: a negative gap (items that
// overlap) shortens the result.
double settledContentExtent(const std::vector<double>& settledExtents, double gap, double endPad,
                            double itemSize);

// The same with particular gaps: the gap after item i is pairGaps[i] where the list has an entry,
// else `gap`; entries beyond the last pair are not used.
double settledContentExtent(const std::vector<double>& settledExtents, double gap,
                            const std::vector<double>& pairGaps, double endPad, double itemSize);

} // namespace vorlane::ChromeContentAssembly
