// Balanced lines, the two fills, the fitted scale and the square line count of a tower grid.
#include "Strategies/Towers/HoverTowerGridLayout.h"

#include "Platform/Numbers/Clamp.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace vorlane {

namespace {

// Splits a sequence of cells into balanced lines and turns those lines into cell frames in panel
// coordinates. Both fills and the scale search send their cells' extents through
// balancedLinePartition, which counts lines greedily, evens out their totals by dynamic
// programming, and falls back to lines of fixed size when it cannot balance. The fills measure all
// the lines before placing a cell, since alignment needs the longest total. autoLineCount stands
// apart and works from mean extents without partitioning. No state is kept between calls.
constexpr double unreached = std::numeric_limits<double>::max();

// Lines of `capacity` items each, the last holding the rest.
std::vector<std::size_t> fixedLines(std::size_t count, std::size_t capacity) {
    std::vector<std::size_t> lines;
    // `capacity` must be at least 1, or `placed` would never advance; positiveCapacity sees to
    // that. Seven items at capacity 3 give 3, 3, 1.
    for (std::size_t placed = 0; placed < count; placed += capacity) {
        lines.push_back(std::min(capacity, count - placed));
    }
    return lines;
}

// The lines a greedy fill needs.
std::size_t greedyLineCount(const std::vector<double>& extents, std::size_t capacity,
                            double ceiling) {
    std::size_t lines = 1;
    double total = 0;
    std::size_t items = 0;
    for (double extent : extents) {
        // An empty line takes its next item whatever the size, so an extent above the ceiling
        // still gets a line and no empty line is counted. With a ceiling of 5, extents 3, 1, 1, 3
        // need two lines: the first three make exactly 5 and stay together, the last would make 8.
        if (items > 0 && (ceiling < total + extent || items == capacity)) {
            ++lines;
            total = 0;
            items = 0;
        }
        total += extent;
        ++items;
    }
    return lines;
}

// The split into exactly `lines` consecutive lines of 1 ... capacity items whose largest total
// is smallest (ties to the largest start examined), or nothing when no split was found.
std::optional<std::vector<std::size_t>> balancedLines(const std::vector<double>& prefix,
                                                      std::size_t lines, std::size_t capacity) {
    const std::size_t n = prefix.size() - 1;
    // cost[j][i] is the smallest possible largest total when the first i items fill exactly j
    // lines; split[j][i] is the item at which the last of those lines starts.
    std::vector<std::vector<double>> cost(lines + 1, std::vector<double>(n + 1, unreached));
    std::vector<std::vector<std::optional<std::size_t>>> split(
        lines + 1, std::vector<std::optional<std::size_t>>(n + 1));
    // Only zero items in zero lines is reachable at the outset, so every split must begin at item
    // 0.
    cost[0][0] = 0;
    for (std::size_t j = 1; j <= lines; ++j) {
        for (std::size_t i = 1; i <= n; ++i) {
            // The last line holds items p to i - 1, so p starts at most `capacity` before i. The
            // comparison keeps the unsigned subtraction from wrapping.
            for (std::size_t p = i > capacity ? i - capacity : 0; p < i; ++p) {
                if (!(cost[j - 1][p] < unreached)) {
                    continue;
                }
                const double candidate = std::max(cost[j - 1][p], prefix[i] - prefix[p]);
                // For extents 3, 1, 1, 3 in two lines the prefix sums are 0, 3, 4, 5, 8. At i = 4,
                // p = 1 gives max(3, 5) = 5, p = 2 gives max(4, 4) = 4 and p = 3 gives 5, so the
                // counts become 2 and 2. Since p ascends, `<=` lets a later start replace an equal
                // one.
                if (candidate <= cost[j][i]) {
                    cost[j][i] = candidate;
                    split[j][i] = p;
                }
            }
        }
    }
    std::vector<std::size_t> counts(lines);
    std::size_t end = n;
    // Walks back from all n items: the start of each line is the end of the one before it, so the
    // counts fill in from last to first.
    for (std::size_t j = lines; j > 0; --j) {
        if (!split[j][end]) {
            return std::nullopt;
        }
        counts[j - 1] = end - *split[j][end];
        end = *split[j][end];
    }
    if (end != 0) {
        return std::nullopt;
    }
    return counts;
}

double alongExtent(const platform::Size& size, Orientation barAxis) {
    return barAxis == Orientation::horizontal ? size.width : size.height;
}

double acrossExtent(const platform::Size& size, Orientation barAxis) {
    return barAxis == Orientation::horizontal ? size.height : size.width;
}

// The offset of a line `slack` shorter than the longest one.
double alignmentOffset(double slack, HoverTowerAlignment alignment) {
    // A slack that is negative or NaN counts as none, so a line is never moved back past its
    // start.
    const double room = slack > 0 ? slack : 0.0;
    switch (alignment) {
    case HoverTowerAlignment::start:
        return 0;
    case HoverTowerAlignment::end:
        return room;
    case HoverTowerAlignment::center:
    // Both centre cases get the same offset here. A slack of 25 gives 12.5, rounded to 13.
    case HoverTowerAlignment::centerFirstColumn:
        return std::round(room / 2);
    }
    return 0;
}

std::size_t positiveCapacity(std::int64_t capacity) {
    // Raised to 1 before the conversion: a negative value would wrap to a huge unsigned one, and 0
    // would keep fixedLines from ending.
    return static_cast<std::size_t>(std::max<std::int64_t>(capacity, 1));
}

// The first item of each line.
std::vector<std::size_t> lineStarts(const std::vector<std::size_t>& counts) {
    // Counts 3, 3, 1 give starts 0, 3, 6; callers add the position in the line to get back to the
    // input index.
    std::vector<std::size_t> starts;
    std::size_t start = 0;
    for (std::size_t count : counts) {
        starts.push_back(start);
        start += count;
    }
    return starts;
}

HoverTowerGridLayout emptyLayout() {
    return HoverTowerGridLayout{{}, platform::Size{1, 1}, 0};
}

} // namespace

std::vector<std::size_t>
HoverTowerGridLayout::balancedLinePartition(const std::vector<double>& extents,
                                            std::int64_t capacity, double ceiling) {
    const std::size_t lineCapacity = positiveCapacity(capacity);
    if (extents.empty()) {
        return {};
    }
    // The prefix sums the balancing works over; an extent or a sum that is not finite would leave
    // the search without a split, so such extents are never balanced.
    std::vector<double> prefix{0.0};
    for (double extent : extents) {
        prefix.push_back(prefix.back() + extent);
        // Both tests are needed, as finite extents can still add up to infinity.
        if (!std::isfinite(extent) || !std::isfinite(prefix.back())) {
            return fixedLines(extents.size(), lineCapacity);
        }
    }
    // Written as a negation so that a NaN ceiling lands here too. An infinite ceiling passes, and
    // then only the capacity breaks lines.
    if (!(ceiling > 0)) {
        return fixedLines(extents.size(), lineCapacity);
    }
    // The greedy fill is itself a valid split into this many lines, so balancing into the same
    // number should not make the longest line longer.
    const std::size_t lines = greedyLineCount(extents, lineCapacity, ceiling);
    if (lines < 2) {
        return {extents.size()};
    }
    if (auto balanced = balancedLines(prefix, lines, lineCapacity)) {
        return *balanced;
    }
    return fixedLines(extents.size(), lineCapacity);
}

HoverTowerGridLayout HoverTowerGridLayout::lay(const std::vector<platform::Size>& cellSizes,
                                               Orientation barAxis, double lineBreadth,
                                               double availableStackingExtent, std::int64_t ceiling,
                                               HoverTowerAlignment lineAlignment) {
    if (cellSizes.empty()) {
        return emptyLayout();
    }
    std::vector<double> stacking;
    for (const auto& size : cellSizes) {
        stacking.push_back(acrossExtent(size, barAxis));
    }
    // The names cross over here: this method's `ceiling` is a number of cells and becomes the
    // partition's capacity, while the available extent becomes the partition's ceiling.
    const std::vector<std::size_t> counts =
        balancedLinePartition(stacking, ceiling, availableStackingExtent);
    const std::vector<std::size_t> starts = lineStarts(counts);

    std::vector<double> totals;
    double longest = 0;
    for (std::size_t line = 0; line < counts.size(); ++line) {
        double total = 0;
        for (std::size_t k = 0; k < counts[line]; ++k) {
            total += stacking[starts[line] + k];
        }
        totals.push_back(total);
        longest = std::max(longest, total);
    }
    // The minimum of 1 keeps the panel from collapsing to nothing when the extents are all zero.
    const double stackLength = std::max(longest, 1.0);
    const double breadthLength = std::max(lineBreadth * static_cast<double>(counts.size()), 1.0);

    HoverTowerGridLayout layout;
    // The counts add up to the number of cells, so the loops below overwrite each of these slots
    // exactly once.
    layout.cells.resize(cellSizes.size());
    layout.lineCount = counts.size();
    const bool horizontal = barAxis == Orientation::horizontal;
    layout.panelSize = horizontal ? platform::Size{breadthLength, stackLength}
                                  : platform::Size{stackLength, breadthLength};
    for (std::size_t line = 0; line < counts.size(); ++line) {
        double offset = alignmentOffset(stackLength - totals[line], lineAlignment);
        const double lineIndex = static_cast<double>(line);
        for (std::size_t k = 0; k < counts[line]; ++k) {
            const std::size_t index = starts[line] + k;
            const platform::Size& size = cellSizes[index];
            platform::Rect frame{{0, 0}, size};
            if (horizontal) {
                // A cell narrower than the line is centred in it; a wider one gets a negative
                // shift and overhangs on both sides.
                frame.origin.x =
                    lineBreadth * lineIndex + std::round((lineBreadth - size.width) / 2);
                // With y upward, the first cell goes at the top and later ones below it. In a
                // stack of 100, two cells of height 30 aligned to the end start from offset 40 and
                // land at y = 30 and y = 0.
                frame.origin.y = stackLength - offset - size.height;
                offset += size.height;
            } else {
                frame.origin.y = breadthLength - lineBreadth * (lineIndex + 1) +
                                 std::round((lineBreadth - size.height) / 2);
                frame.origin.x = offset;
                offset += size.width;
            }
            layout.cells[index] = Cell{frame, line, k};
        }
    }
    return layout;
}

HoverTowerGridLayout HoverTowerGridLayout::layAlongBar(const std::vector<platform::Size>& cellSizes,
                                                       Orientation barAxis,
                                                       double availableLineExtent,
                                                       std::int64_t ceiling,
                                                       HoverTowerAlignment lineAlignment) {
    if (cellSizes.empty()) {
        return emptyLayout();
    }
    std::vector<double> along;
    for (const auto& size : cellSizes) {
        along.push_back(alongExtent(size, barAxis));
    }
    const std::vector<std::size_t> counts =
        balancedLinePartition(along, ceiling, availableLineExtent);
    const std::vector<std::size_t> starts = lineStarts(counts);

    // Unlike lay, this fill also measures each line's breadth, which sets both the centring across
    // the line and where the next line begins.
    std::vector<double> totals;
    std::vector<double> breadths;
    double longest = 0;
    double stacked = 0;
    for (std::size_t line = 0; line < counts.size(); ++line) {
        double total = 0;
        double breadth = 0;
        for (std::size_t k = 0; k < counts[line]; ++k) {
            const std::size_t index = starts[line] + k;
            total += along[index];
            breadth = std::max(breadth, acrossExtent(cellSizes[index], barAxis));
        }
        totals.push_back(total);
        breadths.push_back(breadth);
        longest = std::max(longest, total);
        stacked += breadth;
    }
    const double lineLength = std::max(longest, 1.0);
    const double stackLength = std::max(stacked, 1.0);

    HoverTowerGridLayout layout;
    layout.cells.resize(cellSizes.size());
    layout.lineCount = counts.size();
    const bool horizontal = barAxis == Orientation::horizontal;
    layout.panelSize = horizontal ? platform::Size{lineLength, stackLength}
                                  : platform::Size{stackLength, lineLength};
    // The near edge of the current line: lines stack upward for a horizontal bar and to the right
    // for a vertical one. Breadths 40 and 60 put the lines at 0 and 40 in a panel 100 thick.
    double base = 0;
    for (std::size_t line = 0; line < counts.size(); ++line) {
        double offset = alignmentOffset(lineLength - totals[line], lineAlignment);
        for (std::size_t k = 0; k < counts[line]; ++k) {
            const std::size_t index = starts[line] + k;
            const platform::Size& size = cellSizes[index];
            platform::Rect frame{{0, 0}, size};
            if (horizontal) {
                frame.origin.x = offset;
                frame.origin.y = base + std::round((breadths[line] - size.height) / 2);
                offset += size.width;
            } else {
                frame.origin.x = base + std::round((breadths[line] - size.width) / 2);
                // Along a vertical bar the cells run from the top down, so `offset` is measured
                // from the upper end.
                frame.origin.y = lineLength - offset - size.height;
                offset += size.height;
            }
            layout.cells[index] = Cell{frame, line, k};
        }
        // Advanced only once the whole line is placed, since its cells share one base.
        base += breadths[line];
    }
    return layout;
}

double HoverTowerGridLayout::fittedContentScale(const std::vector<platform::Size>& fixedExtents,
                                                const std::vector<platform::Size>& scalableExtents,
                                                Orientation barAxis, double availableLineExtent,
                                                double availableStackingExtent,
                                                std::int64_t ceiling, double floor) {
    // The negated comparisons also reject NaN room.
    if (scalableExtents.empty() || fixedExtents.size() != scalableExtents.size() ||
        !(availableLineExtent > 0) || !(availableStackingExtent > 0)) {
        return 1;
    }
    std::vector<double> candidates;
    // Counted down from 1 rather than subtracted step by step, so no rounding drift adds or
    // drops a candidate; a scale of 0 or below is never tried, whatever the floor.
    for (int step = 0;; ++step) {
        const double scale = 1.0 - 0.05 * step;
        // The small margin keeps `floor` from being tried twice. With a floor of 0.4 the loop
        // yields 1 down to 0.45, twelve values, and stops at about 0.4; the exact floor is then
        // appended.
        if (!(scale > floor + 0.0001) || !(scale > 0)) {
            break;
        }
        candidates.push_back(scale);
    }
    candidates.push_back(floor);

    for (double scale : candidates) {
        std::vector<double> along;
        std::vector<double> across;
        for (std::size_t i = 0; i < scalableExtents.size(); ++i) {
            const platform::Size size{fixedExtents[i].width + scale * scalableExtents[i].width,
                                      fixedExtents[i].height + scale * scalableExtents[i].height};
            along.push_back(alongExtent(size, barAxis));
            across.push_back(acrossExtent(size, barAxis));
        }
        // Partitioned anew at each scale, because smaller cells may share a line. Three cells of
        // 100 by 100, all scalable, in 195 by 195 with two per line need three lines at scale 1,
        // 300 thick. At 0.95 two fit in 190, so two lines make 190 and 0.95 is returned.
        const std::vector<std::size_t> counts =
            balancedLinePartition(along, ceiling, availableLineExtent);
        bool fits = true;
        double stacked = 0;
        std::size_t start = 0;
        for (std::size_t count : counts) {
            double total = 0;
            double breadth = 0;
            for (std::size_t k = start; k < start + count; ++k) {
                total += along[k];
                breadth = std::max(breadth, across[k]);
            }
            // The partition had the same limit, but a single cell longer than it still gets a line
            // of its own, so the total has to be checked.
            if (total > availableLineExtent) {
                fits = false;
                break;
            }
            stacked += breadth;
            start += count;
        }
        if (fits && stacked <= availableStackingExtent) {
            return scale;
        }
    }
    // Same value as when the floor itself fits, so a caller cannot tell from the result whether
    // the content fits.
    return floor;
}

std::size_t HoverTowerGridLayout::autoLineCount(const std::vector<platform::Size>& cellSizes,
                                                Orientation barAxis, double availableLineExtent,
                                                std::int64_t ceiling) {
    if (cellSizes.empty()) {
        return 1;
    }
    double alongSum = 0;
    double acrossSum = 0;
    for (const auto& size : cellSizes) {
        alongSum += alongExtent(size, barAxis);
        acrossSum += acrossExtent(size, barAxis);
    }
    const double count = static_cast<double>(cellSizes.size());
    const double meanAlong = alongSum / count;
    const double meanAcross = acrossSum / count;
    // Guards the divisions by the mean below, and catches NaN means as well.
    if (!(meanAlong > 0) || !(meanAcross > 0)) {
        return 1;
    }
    // Banded as doubles before the conversion, so no quotient can overflow it.
    const double most = static_cast<double>(std::max<std::int64_t>(ceiling, 1));
    // With k cells per line, a line is k × along long and the stack count / k × across thick;
    // setting them equal gives k² = across × count / along. Twelve cells 200 along and 150 across
    // give the root of 9, so 3.
    const double estimate =
        platform::clampToBand(std::round(std::sqrt(meanAcross * count / meanAlong)), 1.0, most);
    if (!(availableLineExtent > 0)) {
        return static_cast<std::size_t>(estimate);
    }
    // The lower bound keeps one cell per line even when less than one fits. For cells 200 along,
    // room of 500 fits 2, which then wins over an estimate of 3.
    const double fit =
        platform::clampToBand(std::floor(availableLineExtent / meanAlong), 1.0, most);
    return static_cast<std::size_t>(std::min(fit, estimate));
}

} // namespace vorlane
