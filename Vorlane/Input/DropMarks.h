// The marks a drag shows on items: the one item taking (or refusing) a file drop, and the item a
// drag would group with.
#pragma once

#include "Hosting/Interaction/DragComposer.h"
#include "Vorlane/Input/ItemHitTesting.h"
#include "Vorlane/Input/RouterContext.h"

#include <memory>
#include <optional>
#include <string_view>

namespace vorlane::input {

// The planted fault of a file drag's mark: the item marked before keeps its mark when the drag
// moves on to another, so two items read as drop targets at once.
inline constexpr std::string_view dropMarkKeepsPreviousFault = "drop-mark-keeps-previous";

// Main thread only.
class DropMarks {
public:
    DropMarks(RouterContext& context, const ItemHitTesting& hits)
        : context_(context), hits_(hits) {}

    // Marks the item taking (or refusing) a file drop; at most one item carries such a mark.
    void markDropTarget(const std::shared_ptr<platform::View>& view,
                        ApplicationFileDrop::Mark mark);
    void markGroupingTarget(const std::optional<ItemIdentity>& previous,
                            const std::optional<ItemIdentity>& next);

private:
    RouterContext& context_;
    const ItemHitTesting& hits_;
};

} // namespace vorlane::input
