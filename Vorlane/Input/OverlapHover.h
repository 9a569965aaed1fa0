// The bar's answer to a moving pointer without a click: the media canvas's pointer feed, the
// pointer over the bar that the hover rise follows, the item raised above overlapping
// neighbours, the member held in front of overlapping siblings, and the hover looks of the item
// and member views.
#pragma once

#include "Engine/Layout/Orientation.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/PollLoop.h"
#include "Vorlane/Input/ItemHitTesting.h"
#include "Vorlane/Input/RouterContext.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace vorlane::input {

// Main thread only.
class OverlapHover {
public:
    static constexpr std::chrono::milliseconds pointerFollowPeriod{16};

    OverlapHover(const RouterContext& context, const ItemHitTesting& hits)
        : context_(context), hits_(hits) {}

    // Keeps the bar's hover state current for the pointer at a point of the screen: feeds the
    // media canvas (at most once every 16 ms), tells the bar where the pointer is over it, raises
    // the item under it above overlapping neighbours (kept raised across gaps and off the bar
    // while the bar overlaps), holds the member under it in front of overlapping siblings, and
    // switches the hover look of the item and member views. Every pointer move, the render pass
    // and the drag destination call it.
    void updateOverlapHover(platform::Point screenLocation);
    // Follows the pointer with the overlap hover until it is off the bar: after a drag or a menu
    // the toolkit tells the bar of no move and no leave until the pointer enters it again, so an
    // item raised under the pointer would stay raised. Polls only while the pointer is on the bar,
    // and stops once it has rested there past the drop's settle.
    void followPointerOffTheBar();
    // How many times the overlap hover was evaluated in this process (the inspection reads it).
    static std::int64_t overlapHoverEvaluations();

    // When the canvas was last told where the pointer is.
    std::optional<platform::MonotonicInstant> lastPointerFeedPush;

private:
    void feedCanvasPointer(OverlapHoverHost& hover, platform::Point screenLocation);
    // The hover looks of the item views and their members: only the top view and, in it, the
    // member under the pointer are hovered; members lift by the lift when hovered.
    void applyHoverStates(const std::optional<ItemIdentity>& top,
                          const std::optional<ItemIdentity>& member, double lift,
                          Orientation orientation);

    const RouterContext& context_;
    const ItemHitTesting& hits_;
    platform::PollLoop pointerFollow_;
    std::optional<platform::Point> followedPointer_;
    // Whether the last overlap hover found the pointer over the bar.
    bool pointerOverBar_ = false;
};

} // namespace vorlane::input
