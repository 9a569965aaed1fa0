// The arithmetic of a hover tower's preview grid, kept apart from the views so it can be computed
// and compared as values: cells of given sizes in balanced lines, filled along the bar first or
// away from it first, short lines aligned, and the largest content scale that fits the screen.
// Coordinates are the panel content's: x to the right, y upward, origin at the lower left. The
// along axis is the bar's (x for a horizontal bar, y for a vertical one). Centring offsets round
// to the nearest integer, halves away from zero.
#pragma once

#include "Engine/Layout/Orientation.h"
#include "Platform/Geometry/Geometry.h"
#include "Strategies/Towers/HoverTowerOptions.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlane {

struct HoverTowerGridLayout {
    struct Cell {
        platform::Rect frame;
        std::size_t line = 0;           // 0-based
        std::size_t positionInLine = 0; // 0-based

        bool operator==(const Cell&) const = default;
    };

    // The least content scale a tower shrinks to, and the most lines the square ("auto") fill
    // asks for.
    static constexpr double contentScaleFloor = 0.4;
    static constexpr std::int64_t safetyLineCeiling = 8;

    std::vector<Cell> cells; // one per input size, in input order
    platform::Size panelSize;
    std::size_t lineCount = 0;

    // How many of the extents, taken in order, go in each line. A capacity below 1 counts as 1.
    // Without a ceiling above 0, lines of `capacity` each (the last holds the rest). Otherwise
    // the number of lines a greedy fill needs (a line breaks when the next extent would pass
    // the ceiling or the line is full) and, when that is two or more, the split into that many
    // lines of 1 ... capacity items whose largest total is smallest; of equal splits the one
    // with the later break wins. Extents that are not all finite, or whose sums are not, cannot
    // be balanced: they get the lines of `capacity` too.
    static std::vector<std::size_t> balancedLinePartition(const std::vector<double>& extents,
                                                          std::int64_t capacity, double ceiling);

    // Lines run away from the bar and stand side by side along it, each `lineBreadth` wide;
    // the cells' stacking extents (heights for a horizontal bar, widths for a vertical one)
    // are balanced with capacity `ceiling` against `availableStackingExtent`. No cells: a 1 by 1
    // panel and no lines.
    static HoverTowerGridLayout lay(const std::vector<platform::Size>& cellSizes,
                                    Orientation barAxis, double lineBreadth,
                                    double availableStackingExtent, std::int64_t ceiling,
                                    HoverTowerAlignment lineAlignment);

    // Lines run along the bar and stack away from it, each as thick as its thickest cell; the
    // cells' along extents are balanced with capacity `ceiling` against `availableLineExtent`.
    static HoverTowerGridLayout layAlongBar(const std::vector<platform::Size>& cellSizes,
                                            Orientation barAxis, double availableLineExtent,
                                            std::int64_t ceiling,
                                            HoverTowerAlignment lineAlignment);

    // The first of 1, 0.95, 0.90 ... (each above floor + 0.0001, and above 0) and then `floor`
    // at which every cell, its fixed size plus the scale times its scalable size, fits: no line
    // of the along-the-bar fill longer than `availableLineExtent`, the lines' thicknesses
    // together within `availableStackingExtent`. `floor` when none fits; 1 without scalable
    // sizes, for arrays of different lengths, or without room on either axis.
    static double fittedContentScale(const std::vector<platform::Size>& fixedExtents,
                                     const std::vector<platform::Size>& scalableExtents,
                                     Orientation barAxis, double availableLineExtent,
                                     double availableStackingExtent, std::int64_t ceiling,
                                     double floor);

    // Cells per line for a square look: the square root of (mean across extent × count ÷ mean
    // along extent), rounded, within 1 ... max(ceiling, 1); with room along the bar, no more than
    // fit in it at the mean along extent. 1 without cells or with a mean that is not above 0.
    static std::size_t autoLineCount(const std::vector<platform::Size>& cellSizes,
                                     Orientation barAxis, double availableLineExtent,
                                     std::int64_t ceiling);

    bool operator==(const HoverTowerGridLayout&) const = default;
};

} // namespace vorlane
