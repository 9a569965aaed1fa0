// Which reposition a reorder drop commits: the one the user last saw previewed, not one
// recomputed at the release point.
#pragma once

#include "Hosting/Interaction/DropGapPreview.h"

#include <optional>

namespace vorlane {

namespace ReorderDropCommit {

// The held layout's reposition when it hid a dragged item; otherwise the fresh one.
inline std::optional<DropRepositionMapping::Reposition>
reposition(const std::optional<DropGapPreview::Layout>& heldLayout,
           const std::optional<DropRepositionMapping::Reposition>& fresh) {
    if (heldLayout && heldLayout->hiddenIdentity) {
        return heldLayout->reposition;
    }
    return fresh;
}

} // namespace ReorderDropCommit

} // namespace vorlane
