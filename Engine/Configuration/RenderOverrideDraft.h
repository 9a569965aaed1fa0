// The editable form of one item's look override, as the item look editor works on it: two texts
// that are empty for "none" and three optional colours.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Engine/Look/RenderOverride.h"

#include <optional>
#include <string>

namespace vorlane {

struct RenderOverrideDraft {
    // The system symbol to show instead of the item's image; empty for none.
    std::string symbolName;
    // The caption to show instead of the item's label; empty for none.
    std::string label;
    std::optional<CodableColor> tint;
    std::optional<CodableColor> foreground;
    std::optional<CodableColor> background;

    // The draft that edits `value`: its symbol name when its image is a system symbol (an image
    // of any other kind cannot be edited here and starts as none), its label, its colours. No
    // override gives the empty draft.
    static RenderOverrideDraft editing(const std::optional<RenderOverride>& value);

    // The override the draft stands for: both texts trimmed of white space and line breaks at
    // either end, and each absent when nothing is left; colours as they are.
    RenderOverride makeOverride() const;

    bool operator==(const RenderOverrideDraft&) const = default;
};

} // namespace vorlane
