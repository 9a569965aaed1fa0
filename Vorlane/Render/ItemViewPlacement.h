// Item views placed along the bar: the settled layout of a pass becomes one frame per item view
// inside the bar's content container, aligned along the bar with the flex layout's justification,
// centred across the bar's thickness, with the run's trailing end snapped to whole points. It
// also reserves what neighbours overlap, stacks overlapping views, lifts views toward the pointer
// under the rise hover effect, and chooses how long the pass's motion lasts.
#pragma once

#include "Engine/Geometry/HoverStyles.h"
#include "Engine/Layout/FlexArrangement.h"
#include "Engine/Layout/MainAlign.h"
#include "Engine/Model/ItemIdentity.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/View.h"
#include "Vorlane/Render/ItemMotion.h"
#include "Vorlane/Render/RenderRecords.h"
#include "Vorlane/Render/RenderStageStates.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorlane {

class BoxItemView;
class RenderCoordinator;

// The planted fault of the pass timing: every pass runs for the standard duration, so a growing
// container no longer reads as one movement.
inline constexpr std::string_view passTimingFixedFault = "pass-timing-fixed-standard";

class ItemViewPlacement final {
public:
    ItemViewPlacement() = delete;

    // The lists one placement works over, in bar order: each item's main extent, view and drawn
    // size, and the pair gaps (gap i lies between items i and i + 1; negative: they overlap).
    struct Run {
        std::vector<double> mains;
        std::vector<std::shared_ptr<BoxItemView>> views;
        std::vector<platform::Size> sizes;
        std::vector<double> pairGaps;
    };

    // What the frames of one placement are computed from.
    struct Arrangement {
        std::vector<double> mains;
        // The drawn sizes; only their length across the bar is read.
        std::vector<platform::Size> sizes;
        double walkGap = 0;
        std::vector<double> pairGaps;
        double endPad = 0;
        MainAlign justify = MainAlign::center;
        // The length along the bar the run is arranged in.
        double length = 0;
        // The bar's thickness.
        double thickness = 0;
        bool vertical = false;
    };

    // One frame per item (as many as the shorter of mains and sizes), in the container's
    // coordinates: arranged along the bar, centred across it at the drawn cross length, the last
    // frame's main length corrected as trailingMainLength says.
    static std::vector<platform::Rect> placedFrames(const Arrangement& arrangement);

    // The first `count` arranged frames as the bar's item frames in a container `length` long:
    // the arrangement counts from the bar's start (the top of a vertical bar), each frame keeps
    // its main length and is centred across the bar's `thickness` at its extent's cross length.
    static std::vector<platform::Rect> barFrames(const FlexArrangement& arranged,
                                                 const std::vector<platform::Size>& extents,
                                                 std::size_t count, double thickness, double length,
                                                 bool vertical);

    // The main length of the run's last frame. Centred and spaced runs end with a margin equal to
    // the rounded leading one, so there the length is the pixel-snap corrected trailing width,
    // taken only while it stays within the reach of two roundings of the arranged length (an
    // overflowing or lone spaced run is not one whose margins mirror); start and end runs keep
    // the arranged length. Never negative.
    static double trailingMainLength(MainAlign justify, double arrangedLength, double firstStart,
                                     double lastStart, double arrangementLength);

    // How far item `index` of `count` is overlapped by its leading and trailing neighbours: the
    // negated pair gap on that side when it is 0 or less, else 0; a gap the list does not hold
    // counts as none.
    static std::pair<double, double> overlaps(const std::vector<double>& pairGaps,
                                              std::size_t index, std::size_t count);

    // 0 while the bar shows no item yet (its first items are placed at once, the panel at its
    // frame); else 0.28 s when a container's drawn size differs by more than half a point from
    // the frame it was last shown at, or the bar's span changes by more than that; else 0.18 s.
    // Writes the PASSMOTION debug line.
    static double passMotionDuration(RenderCoordinator& coordinator,
                                     const std::optional<SettledLayout>& layout);
    // The same from the frames last shown and the bar's span transition (before, after).
    static double passMotionDuration(const FramesByIdentity& shownFrames,
                                     const std::optional<SettledLayout>& layout,
                                     const std::optional<std::pair<double, double>>& span);

    // What the placement follows besides the layout: the pointer over the bar, in the content
    // container's coordinates (none: away), which lifts views under the rise; and the item the
    // views stack toward while neighbours overlap (none, or gone: the first).
    static void setHoverFieldCursor(RenderCoordinator& coordinator,
                                    std::optional<platform::Point> cursor);
    static void setRaisedOverlapIdentity(RenderCoordinator& coordinator,
                                         std::optional<ItemIdentity> identity);

    // Places the layout's views and hands their frames to the motion step, which brings them
    // there over `duration` seconds, the members after them. Every other item view stays hidden:
    // the items folded into a fold host are drawn inside the host's container, never as bar
    // items.
    static void placeItemViews(RenderCoordinator& coordinator,
                               const std::optional<SettledLayout>& layout,
                               platform::View& container, double duration,
                               const ItemMotion::MemberMotion& members = {});

    // Shows the first `count` of `placed` (in the order of `views`, as a layout keeps them) and
    // hides every other of `views`, touching only a view whose state changes; the container is
    // asked to display once, as hiding and showing every view did.
    static void showOnly(const std::vector<std::shared_ptr<BoxItemView>>& views,
                         const std::vector<std::shared_ptr<BoxItemView>>& placed, std::size_t count,
                         platform::View& container);

    // The lift field of the rise hover effect: "hover-rise-magnitude" percent (10 to 100, 45 when
    // missing or not a number) of the item size, reaching two item sizes along the bar; the
    // identity field under any other effect.
    static HoverField hoverRisePeakLift(const RenderCoordinator& coordinator);

    // Re-adds the views above their siblings so that the one with the identity (else the first)
    // lies on top and every other lies above its neighbour farther from it.
    static void restackItemViews(const std::optional<ItemIdentity>& identity,
                                 const std::vector<std::shared_ptr<BoxItemView>>& views,
                                 platform::View& container);

    // The run without the dragged item while its drag is away on an excursion, the pair gap that
    // followed each remaining item kept; unchanged without an excursion, without a withheld item,
    // or when the dragged item is the fold host.
    static Run excludingExcursion(const RenderCoordinator& coordinator, Run run);

    // The run without the views of items folded into the fold host (the folded indices after the
    // host's); a layout collapsed for the current fold holds none of them.
    static Run excludingFolded(const RenderCoordinator& coordinator, Run run);
};

} // namespace vorlane
