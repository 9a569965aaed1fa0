// The last step of every render pass: it brings each top-level item view to the frame the
// placement gave it. Views whose place changed glide there, new views fade in, everything else is
// set at once. While a drag is in flight the dragged item is kept out of the bar and its
// neighbours shift to open the drop gap; after a release the released item glides in from where
// it was let go and the settle courier's flier follows it. Around the motion the bar panel grows
// across the bar so that gliding, lifted or overhanging content is not cut off, and shrinks again
// once the motion is over. The frames shown are remembered: they are what the next pass glides
// from.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Focus/FrameMotionPolicy.h"
#include "Platform/Geometry/Geometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vorlane {

class RenderCoordinator;

// The planted fault of the glide: a view glides from whatever frame it carries instead of being
// put at the origin the motion pass decided first.
inline constexpr std::string_view glideFromCurrentFrameFault = "glide-from-current-frame";
// The planted fault of the motion pass: the settle origins of a drop are not looked at, so a
// dropped item glides from where its view last stood.
inline constexpr std::string_view settleOriginsIgnoredFault = "motion-ignores-settle-origins";

class ItemMotion final {
public:
    ItemMotion() = delete;

    // The glide of the group members that follows the items' own, with the release origins and
    // the pass's duration; answers the members that glided from a release origin.
    using MemberMotion = std::function<std::unordered_set<ItemIdentity>(
        const FrameMotionPolicy::Frames& releaseOrigins, double duration)>;

    // The motion step: `frames` are the targets of the top-level item views (the item
    // container's coordinates), `duration` the pass's in seconds, `crossExtent` the bar's
    // thickness.
    static void applyItemMotion(RenderCoordinator& coordinator,
                                const FrameMotionPolicy::Frames& frames, double duration,
                                double crossExtent, const MemberMotion& members = {});

    // The frame of the item with the identity moved along the bar by the gap a drag in progress
    // opens before it (none: as it is), where the motion step takes the item.
    static platform::Rect shiftedByDrag(const RenderCoordinator& coordinator,
                                        const ItemIdentity& identity, platform::Rect frame);

    // +1 when the middle of the screen lies toward larger cross coordinates (a bottom or left
    // bar, and a bar without a host), else -1.
    static double outwardSign(const RenderCoordinator& coordinator);
    // How far the panel must grow across the bar for these frames, lifted by the hover rise
    // while the pointer is over the bar and by the views' overhanging content: whole points.
    static double requiredGrowthReserve(const RenderCoordinator& coordinator,
                                        const std::vector<platform::Rect>& frames,
                                        double crossExtent);
    // The same for the item views that are not hidden, at their frames now.
    static double requiredVisibleGrowthReserve(const RenderCoordinator& coordinator,
                                               double crossExtent);
    // Shrinks the reserve toward what the visible views need, now (`delay` 0) or after `delay`
    // seconds; it never grows it. Nothing while there is no reserve.
    static void releaseGrowthReserve(RenderCoordinator& coordinator, double crossExtent,
                                     double delay);
    // The farthest any visible item view's content reaches past the bar; 0 without any.
    static double maxContentCrossOverhang(const RenderCoordinator& coordinator);
    // The hover rise's peak lift, signed toward the middle of the screen; 0 without a rise.
    static double signedHoverRiseLift(const RenderCoordinator& coordinator);

    // Writes the visibility trace of the item views for `phase` ("reveal", "placed").
    static void traceVisibility(RenderCoordinator& coordinator, const std::string& phase,
                                std::int64_t pass);
};

} // namespace vorlane
