// One-line flex arrangement: a box and the extents of its children become frames along the
// box's main axis, never wrapped, aligned across it. The bar is one box whose children are its
// item slots; an item's look is a box tree whose leaves are images, labels and live views.
// Nothing is rounded: snapping to pixels is the caller's business.
#pragma once

#include "Engine/Layout/FlexBox.h"
#include "Platform/Geometry/Geometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vorlane {

struct FlexArrangement {
    // One per child extent handed in, in child order, in the box's own coordinates (origin at
    // its leading corner, padding included).
    std::vector<platform::Rect> frames;
    // The box's length along its main axis and across it.
    double mainExtent = 0;
    double crossExtent = 0;

    bool operator==(const FlexArrangement&) const = default;
};

// How many columns a two-row grid of cells takes, how many cells it shows and how many it
// leaves out.
struct TwoLaneGridPlan {
    std::int64_t columns = 0;
    std::int64_t shownCount = 0;
    std::int64_t overflow = 0;

    bool operator==(const TwoLaneGridPlan&) const = default;
};

// How large a leaf is; called once per leaf and arrangement, in child order.
using LeafExtent = std::function<platform::Size(const Leaf&)>;

// The main length of a size along an axis (width for a row) and the cross length.
double mainLength(platform::Size size, Axis axis);
double crossLength(platform::Size size, Axis axis);

// The gap placed before each child slot: a child with no main length (0 or less) is empty and
// gets none, the first non-empty child none, and every later non-empty child i pair gap i − 1
// when `pairGaps` has that entry, else `gap`. Overflow resolution counts every pair's gap, empty
// slots' included, so a condensed run arranged here never ends past the axis.
std::vector<double> gapsBefore(const std::vector<double>& mainLengths, double gap,
                               const std::optional<std::vector<double>>& pairGaps);

// The core: one frame per child extent (their number need not match the box's children).
// Leftover main space goes to the growing children in proportion to their grow, else `justify`
// places the run; a run longer than `available` keeps its lengths and overflows. `stretch` gives
// every child the largest child's cross length, whatever the cross space offered.
FlexArrangement arrange(const FlexBox& box, double available,
                        const std::vector<platform::Size>& childExtents,
                        const std::optional<std::vector<double>>& pairGaps = std::nullopt);

// Measures each child (a leaf through `leafExtent`, a nested box at its natural size, found the
// same way) and arranges them along the main component of `available`; the cross component is
// not used.
FlexArrangement arrange(const FlexBox& box, platform::Size available, const LeafExtent& leafExtent);

// The frames of every leaf of the tree, depth first in child order, in the top box's
// coordinates. Each nested box is arranged again at its frame's size, so its growing children
// take the room its frame received; label frames are cut at the available main extent.
std::vector<platform::Rect> arrangedLeafFrames(const FlexBox& box, platform::Size available,
                                               const LeafExtent& leafExtent);

// The frames with those of the box's label leaves cut where they run past the available main
// extent (down to nothing); other frames pass unchanged.
std::vector<platform::Rect> clampingLabelLeaves(std::vector<platform::Rect> frames,
                                                const FlexBox& box, platform::Size available);

// The leaves of the tree, depth first in child order.
std::vector<Leaf> flattenedLeaves(const FlexBox& box);

// A centred column of centred rows of at most `columns` cells each (below 1 counts as 1), the
// last row possibly shorter.
FlexBox gridBox(const std::vector<Leaf>& cells, std::int64_t columns, double gap);

// Two rows of at most `maxColumns` columns (below 1 counts as 1); when the cells do not fit, the
// last place is left for the overflow. No cells give 2 columns and nothing shown.
TwoLaneGridPlan twoLaneGridPlan(std::int64_t count, std::int64_t maxColumns);

} // namespace vorlane
