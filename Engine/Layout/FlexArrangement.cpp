// The arithmetic of one-line flex: gaps, grow, justification, cross alignment, nested boxes at
// their natural size, label clamping, grids and two-lane plans.
#include "Engine/Layout/FlexArrangement.h"

#include <algorithm>
#include <utility>

namespace vorlane {

namespace {

// Turns main and cross measures back into x and y; the inverse of reading them with mainLength and
// crossLength.
platform::Rect frameOnAxis(Axis axis, double mainOrigin, double crossOrigin, double main,
                           double cross) {
    if (axis == Axis::row) {
        return {{mainOrigin, crossOrigin}, {main, cross}};
    }
    return {{crossOrigin, mainOrigin}, {cross, main}};
}

platform::Size sizeOnAxis(Axis axis, double main, double cross) {
    return axis == Axis::row ? platform::Size{main, cross} : platform::Size{cross, main};
}

// Declared ahead because measuring children and finding a box's natural size call each other, one
// level of nesting at a time.
std::vector<platform::Size> measuredChildren(const FlexBox& box, const LeafExtent& leafExtent);

// The box arranged in exactly its natural main length, so nothing grows or moves.
platform::Size naturalSize(const FlexBox& box, const LeafExtent& leafExtent) {
    const auto extents = measuredChildren(box, leafExtent);
    std::vector<double> mains;
    mains.reserve(extents.size());
    for (const auto& extent : extents) {
        mains.push_back(mainLength(extent, box.direction));
    }
    // This sum adds the same terms in the same order as `arrange` does. The free space there then
    // comes out as exactly 0, so neither grow nor justification applies; another order could leave
    // a tiny rounding remainder.
    double natural = box.padding.leadingMain + box.padding.trailingMain;
    for (const double main : mains) {
        natural += main;
    }
    for (const double gap : gapsBefore(mains, box.gap, std::nullopt)) {
        natural += gap;
    }
    const auto arranged = arrange(box, natural, extents);
    return sizeOnAxis(box.direction, arranged.mainExtent, arranged.crossExtent);
}

// Gives one extent per child, in child order, which `arrange` relies on to match extents with grow
// factors. The room available to the box plays no part here.
std::vector<platform::Size> measuredChildren(const FlexBox& box, const LeafExtent& leafExtent) {
    std::vector<platform::Size> extents;
    extents.reserve(box.children.size());
    for (const auto& child : box.children) {
        if (const auto* leaf = child.content.as<Leaf>()) {
            extents.push_back(leafExtent(*leaf));
        } else {
            extents.push_back(naturalSize(*child.content.as<FlexBox>(), leafExtent));
        }
    }
    return extents;
}

void collectLeafFrames(const FlexBox& box, platform::Size available, platform::Point origin,
                       const LeafExtent& leafExtent, std::vector<platform::Rect>& out) {
    // Only labels directly in this box are clamped at this step. Those in a nested box are clamped
    // when the recursion reaches it, against the size that box was given.
    const auto frames =
        clampingLabelLeaves(arrange(box, available, leafExtent).frames, box, available);
    const std::size_t count = std::min(frames.size(), box.children.size());
    for (std::size_t i = 0; i < count; ++i) {
        const platform::Rect moved = frames[i].offsetBy(origin.x, origin.y);
        if (const auto* nested = box.children[i].content.as<FlexBox>()) {
            // The nested box is arranged again in the frame its parent gave it, so room won by
            // growing or stretching reaches its children if it lies along the nested box's main
            // axis. Its children are measured anew at each level, so `leafExtent` may be called
            // several times for one leaf.
            collectLeafFrames(*nested, moved.size, moved.origin, leafExtent, out);
        } else {
            out.push_back(moved);
        }
    }
}

// Walks depth first in child order, like collectLeafFrames, so a leaf and its frame share the same
// index.
void collectLeaves(const FlexBox& box, std::vector<Leaf>& out) {
    for (const auto& child : box.children) {
        if (const auto* leaf = child.content.as<Leaf>()) {
            out.push_back(*leaf);
        } else {
            collectLeaves(*child.content.as<FlexBox>(), out);
        }
    }
}

} // namespace

double mainLength(platform::Size size, Axis axis) {
    return axis == Axis::row ? size.width : size.height;
}

double crossLength(platform::Size size, Axis axis) {
    return axis == Axis::row ? size.height : size.width;
}

std::vector<double> gapsBefore(const std::vector<double>& mainLengths, double gap,
                               const std::optional<std::vector<double>>& pairGaps) {
    // One gap per slot, 0 for empty slots and for the first one that takes room. Lengths 10, 0, 20
    // with a gap of 4 give 0, 0, 4; with pair gaps 5 and 7 they give 0, 0, 7.
    std::vector<double> gaps(mainLengths.size(), 0.0);
    bool seen = false;
    for (std::size_t i = 0; i < mainLengths.size(); ++i) {
        // Not greater than 0, NaN included: empty.
        if (!(mainLengths[i] > 0)) {
            continue;
        }
        if (seen) {
            // Pair gap i − 1 sits between slots i − 1 and i, looked up by the later slot even
            // when the earlier one is empty.
            gaps[i] = pairGaps && i <= pairGaps->size() ? (*pairGaps)[i - 1] : gap;
        }
        seen = true;
    }
    return gaps;
}

namespace {

// The free space shared out between the children that take any room, none before the first.
std::vector<double> spaceBetween(const std::vector<double>& mains, double freeSpace) {
    std::vector<double> extraBefore(mains.size(), 0.0);
    std::size_t nonEmpty = 0;
    for (const double main : mains) {
        nonEmpty += main > 0 ? 1 : 0;
    }
    // With fewer than two children that take room there is nothing to put space between, and the
    // divisor below would be 0 for a single one. The run then stays at the start.
    if (nonEmpty < 2) {
        return extraBefore;
    }
    // Lengths 10, 0, 20, 30 with 40 free have three non-empty children, so the share is 20 and the
    // result is 0, 0, 20, 20.
    const double share = freeSpace / static_cast<double>(nonEmpty - 1);
    bool seen = false;
    for (std::size_t i = 0; i < mains.size(); ++i) {
        if (mains[i] > 0) {
            extraBefore[i] = seen ? share : 0;
            seen = true;
        }
    }
    return extraBefore;
}

// A child's origin inside the cross padding and its cross length, for the run's alignment.
std::pair<double, double> crossPlacement(CrossAlign align, double cross, double innerCross) {
    switch (align) {
    case CrossAlign::start:
        return {0.0, cross};
    case CrossAlign::center:
        // A child of 10 in an inner extent of 30 starts at 10, leaving 10 on either side.
        return {(innerCross - cross) * 0.5, cross};
    case CrossAlign::end:
        return {innerCross - cross, cross};
    case CrossAlign::stretch:
        return {0.0, innerCross};
    }
    return {0.0, cross};
}

} // namespace

FlexArrangement arrange(const FlexBox& box, double available,
                        const std::vector<platform::Size>& childExtents,
                        const std::optional<std::vector<double>>& pairGaps) {
    const Axis axis = box.direction;
    const FlexPadding& padding = box.padding;
    const std::size_t n = childExtents.size();
    const double mainPadding = padding.leadingMain + padding.trailingMain;
    const double crossPadding = padding.leadingCross + padding.trailingCross;

    FlexArrangement result;
    // Returning here also protects the read of `crosses[0]` further down. The box still fills the
    // available length, but is never shorter than its padding.
    if (n == 0) {
        result.mainExtent = available > mainPadding ? available : mainPadding;
        result.crossExtent = crossPadding;
        return result;
    }

    std::vector<double> mains(n);
    std::vector<double> crosses(n);
    for (std::size_t i = 0; i < n; ++i) {
        mains[i] = mainLength(childExtents[i], axis);
        crosses[i] = crossLength(childExtents[i], axis);
    }
    // Gaps are settled from the lengths before any growth, so a child of length 0 brings no gap
    // even if it then grows.
    const std::vector<double> gaps = gapsBefore(mains, box.gap, pairGaps);

    double natural = mainPadding;
    for (const double main : mains) {
        natural += main;
    }
    for (const double gap : gaps) {
        natural += gap;
    }
    // The tallest child across the run sets the inner cross extent; the available cross length
    // isn't an input.
    double innerCross = crosses[0];
    for (const double cross : crosses) {
        if (cross > innerCross) {
            innerCross = cross;
        }
    }
    result.crossExtent = crossPadding + innerCross;

    const double freeSpace = available - natural;
    double totalGrow = 0;
    for (const auto& child : box.children) {
        if (child.grow > 0) {
            totalGrow += child.grow;
        }
    }

    double shift = 0;
    std::vector<double> extraBefore(n, 0.0);
    // Written as a negation so that a NaN also lands here and the run keeps its natural length.
    if (!(freeSpace > 0)) {
        // Nothing moves; the run overflows past the available length.
        result.mainExtent = natural;
    } else if (totalGrow > 0) {
        // Grow takes precedence over justification, since it uses up all the free space. With 30
        // free and grow factors 1 and 2, the children gain 10 and 20. An extent without a matching
        // child counts as grow 0.
        for (std::size_t i = 0; i < n; ++i) {
            const double grow = i < box.children.size() ? box.children[i].grow : 0;
            if (grow > 0) {
                mains[i] += freeSpace * (grow / totalGrow);
            }
        }
        result.mainExtent = available;
    } else {
        result.mainExtent = available;
        switch (box.justify) {
        case MainAlign::start:
            break;
        case MainAlign::center:
            shift = freeSpace * 0.5;
            break;
        case MainAlign::end:
            shift = freeSpace;
            break;
        case MainAlign::space:
            // The shares come on top of the regular gaps, which the natural length has already
            // counted.
            extraBefore = spaceBetween(mains, freeSpace);
            break;
        }
    }

    result.frames.reserve(n);
    // The cursor holds the end of the previous child, without the gap that follows. With a leading
    // padding of 4, lengths 10 and 20 and a gap of 6, the children start at 4 and 20 and the
    // cursor ends at 40.
    double cursor = padding.leadingMain + shift;
    for (std::size_t i = 0; i < n; ++i) {
        const double mainOrigin = cursor + gaps[i] + extraBefore[i];
        cursor = mainOrigin + mains[i];
        const auto [crossOrigin, cross] = crossPlacement(box.align, crosses[i], innerCross);
        result.frames.push_back(
            frameOnAxis(axis, mainOrigin, padding.leadingCross + crossOrigin, mains[i], cross));
    }
    return result;
}

FlexArrangement arrange(const FlexBox& box, platform::Size available,
                        const LeafExtent& leafExtent) {
    // Only the main length of `available` is used; the cross extent results from the children.
    return arrange(box, mainLength(available, box.direction), measuredChildren(box, leafExtent));
}

std::vector<platform::Rect> arrangedLeafFrames(const FlexBox& box, platform::Size available,
                                               const LeafExtent& leafExtent) {
    std::vector<platform::Rect> frames;
    // Starting at the origin puts the frames in the outer box's own coordinates, with nested
    // offsets added on the way down.
    collectLeafFrames(box, available, {0, 0}, leafExtent, frames);
    return frames;
}

std::vector<platform::Rect> clampingLabelLeaves(std::vector<platform::Rect> frames,
                                                const FlexBox& box, platform::Size available) {
    const Axis axis = box.direction;
    const double availableMain = mainLength(available, axis);
    const std::size_t count = std::min(frames.size(), box.children.size());
    // A label keeps its origin and loses only what reaches past the available length; its
    // neighbours don't move. With 100 available, a label 40 long at 80 is cut to 20, and one
    // starting at 120 to 0. Other leaves and nested boxes pass unchanged.
    for (std::size_t i = 0; i < count; ++i) {
        const auto* leaf = box.children[i].content.as<Leaf>();
        if (!leaf || !leaf->is<Leaf::Label>()) {
            continue;
        }
        const platform::Rect& frame = frames[i];
        const double mainMin = axis == Axis::row ? frame.minX() : frame.minY();
        const double room = std::max(0.0, availableMain - mainMin);
        const double main = axis == Axis::row ? frame.width() : frame.height();
        if (room < main) {
            // `frame` refers to the element being replaced, which works because the new rectangle
            // is complete before it is assigned.
            frames[i] = frameOnAxis(axis, mainMin, axis == Axis::row ? frame.minY() : frame.minX(),
                                    room, axis == Axis::row ? frame.height() : frame.width());
        }
    }
    return frames;
}

std::vector<Leaf> flattenedLeaves(const FlexBox& box) {
    std::vector<Leaf> leaves;
    collectLeaves(box, leaves);
    return leaves;
}

FlexBox gridBox(const std::vector<Leaf>& cells, std::int64_t columns, double gap) {
    // At least one column, which also keeps the loop below advancing.
    const auto perRow = static_cast<std::size_t>(std::max<std::int64_t>(columns, 1));
    FlexBox grid;
    grid.direction = Axis::column;
    grid.gap = gap;
    grid.align = CrossAlign::center;
    grid.justify = MainAlign::center;
    // Five cells in two columns make rows of 2, 2 and 1, with the last row centred under the
    // others. No cells give a grid without rows.
    for (std::size_t start = 0; start < cells.size(); start += perRow) {
        FlexBox row;
        row.direction = Axis::row;
        row.gap = gap;
        row.align = CrossAlign::center;
        row.justify = MainAlign::center;
        const std::size_t end = std::min(cells.size(), start + perRow);
        for (std::size_t i = start; i < end; ++i) {
            row.children.push_back(FlexChild{0, FlexContent::leaf(cells[i])});
        }
        grid.children.push_back(FlexChild{0, FlexContent::box(std::move(row))});
    }
    return grid;
}

TwoLaneGridPlan twoLaneGridPlan(std::int64_t count, std::int64_t maxColumns) {
    const std::int64_t m = std::max<std::int64_t>(maxColumns, 1);
    if (count < 1) {
        return {2, 0, 0};
    }
    // Half rounded up, without adding to `count` first, which could overflow at the largest value.
    const std::int64_t half = count / 2 + count % 2;
    if (m >= half) {
        return {half, count, 0};
    }
    // Two lanes of `m` have 2m places, and the second number is one less than that. A count of 9
    // with at most 3 columns gives 3, 5 and 4. Since `m` is below the rounded-up half here,
    // doubling it can't overflow and the last number is at least 2.
    return {m, 2 * m - 1, count - (2 * m - 1)};
}

} // namespace vorlane
