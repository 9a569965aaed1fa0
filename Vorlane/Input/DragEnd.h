// The end of a drag wherever it ended: the draft put back (or a committed one kept), the marks
// taken down, the released item handed to its settle flight from where it was let go, and the
// bar at rest again once the pass that draws it has run.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Vorlane/Input/DragGeometry.h"
#include "Vorlane/Input/DropMarks.h"
#include "Vorlane/Input/ItemHitTesting.h"
#include "Vorlane/Input/OverlapHover.h"
#include "Vorlane/Input/RouterContext.h"

#include <memory>
#include <optional>
#include <string_view>

namespace vorlane::input {

// The planted fault of a drag that ends without a drop: its draft is committed, not put back.
inline constexpr std::string_view dragEndCommitsDraftFault = "drag-end-commits-draft";

// Main thread only.
class DragEnd {
public:
    // The planted fault of a drag ended without a drop that forgets its draft but leaves the bar
    // as the draft made it.
    static constexpr std::string_view dragEndSkipsRevertFault = "drag-end-skips-draft-revert";

    DragEnd(RouterContext& context, const ItemHitTesting& hits, DragGeometry& geometry,
            DropMarks& marks, OverlapHover& hover)
        : context_(context), hits_(hits), geometry_(geometry), marks_(marks), hover_(hover) {}

    // Safe to call twice: the second call finds no drag and does nothing.
    void handleDragEnded(std::optional<platform::Point> point);
    // Where the released item's settle flight starts: its drag image placed under the pointer
    // as it was grabbed.
    void recordSettleOrigin(const ItemIdentity& identity, platform::Point point);

    // Set at every item drag's start (none when the bar host view is missing).
    std::optional<platform::Point> dragGrabOffset;
    std::optional<platform::Size> dragImageSize;

private:
    static platform::Task<void> settleAfterDragEnd(std::weak_ptr<DragEnd> end);

    RouterContext& context_;
    const ItemHitTesting& hits_;
    DragGeometry& geometry_;
    DropMarks& marks_;
    OverlapHover& hover_;
};

} // namespace vorlane::input
