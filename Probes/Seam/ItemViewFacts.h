// What a check may read of one item view it was lent or made itself, as plain values: what the
// view was built with, where it stands, the boxes a group container was granted, and the mark a
// drag over it left. Main thread only.
#pragma once

#include "Engine/Look/CodableBadge.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Model/TextSet.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class BoxItemView;

namespace inspection {

// The mark an item shows while something is dragged over it.
enum class DropMark { none, grouping, takesDrop, refusesDrop };

struct ItemViewFacts {
    ItemIdentity identity;
    std::string section;
    std::vector<std::string> capabilityKeys;
    TextSet traits;
    // In its superview's coordinates.
    platform::Rect frame;
    platform::Rect bounds;
    // It stands in a window.
    bool inWindow = false;
    // The boxes a group container is laid out in; none on any other view.
    std::optional<platform::Size> grantedContainerBox;
    std::optional<platform::Size> foldHostFootprint;
    std::optional<platform::Size> declaredContainerFootprint;
    DropMark dropMark = DropMark::none;
    // Marked as showing the active window.
    bool active = false;
    // Marked as the keyboard's focus.
    bool keyboardFocused = false;
};

ItemViewFacts factsOf(const BoxItemView& view);
// The box the view last applied; none before one.
std::optional<ResolvedBox> resolvedBoxOf(const BoxItemView& view);
// The badges the view shows, in the order it placed them.
std::vector<CodableBadge> placedBadgesOf(const BoxItemView& view);
// The view drawn over its bounds as the bar's legibility pass reads it.
platform::Bitmap drawingOf(const BoxItemView& view);

} // namespace inspection

} // namespace vorlane
