// Laying the user's look override over an item's declared look, after the extensions'
// decorations, so every field the override holds wins over both.
#pragma once

#include "Engine/Look/RenderOverride.h"
#include "Engine/Resolution/ItemLook.h"

#include <optional>

namespace vorlane {

class RenderOverrideComposer final {
public:
    RenderOverrideComposer() = delete;

    // Without an override the look comes back unchanged. With one, even an empty one, an icon
    // becomes composed (the neutral attributes with its image and its title as caption, the
    // override laid over them); composed attributes and a live view's fallback take the
    // override, the live view keeping its factory key; a box takes no override.
    static RenderSpec apply(const std::optional<RenderOverride>& userOverride,
                            const RenderSpec& look);
};

} // namespace vorlane
