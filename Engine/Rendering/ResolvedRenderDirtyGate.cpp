// The dirty gate's two memories, the subtree tracker and natural extents.
#include "Engine/Rendering/ResolvedRenderDirtyGate.h"

#include <utility>

namespace vorlane {

// Answers whether an input changed by comparing it with a remembered copy that is then replaced,
// so asking is itself a state change: the same box asked about twice can be dirty, then is not.
// The subtree tracker uses a like comparison to skip the measuring.
bool ResolvedRenderDirtyGate::isDirty(const FlexBox& box) {
    const bool dirty = !lastBox || !(*lastBox == box);
    lastBox = box;
    return dirty;
}

bool ResolvedRenderDirtyGate::isDirty(ResolvedRenderSignature signature) {
    const bool dirty = !lastSignature || !(*lastSignature == signature);
    lastSignature = std::move(signature);
    return dirty;
}

platform::Size DirtySubtreeTracker::extent(const FlexBox& box, const LeafMeasuringContext& context,
                                           const LeafExtent& leafExtent) {
    if (lastBox && lastContext && *lastBox == box && *lastContext == context) {
        return cachedExtent;
    }
    // Measured before the new keys are stored, so if measuring throws, the old box, context and
    // size still belong together.
    cachedExtent = naturalExtent(box, leafExtent);
    lastBox = box;
    lastContext = context;
    return cachedExtent;
}

platform::Size naturalExtent(const FlexBox& box, const LeafExtent& leafExtent) {
    const FlexArrangement arranged = arrange(box, platform::Size{0, 0}, leafExtent);
    // A main extent of 80 and a cross extent of 20 give 80 by 20 for a row, 20 by 80 for a column.
    if (box.direction == Axis::row) {
        return platform::Size{arranged.mainExtent, arranged.crossExtent};
    }
    return platform::Size{arranged.crossExtent, arranged.mainExtent};
}

} // namespace vorlane
