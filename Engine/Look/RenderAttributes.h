// The composed form of an item's look: image, caption, colours, badges, border, meter, opacity
// and image treatments in one record. A default-made record is the neutral look.
#pragma once

#include "Engine/Look/CodableBadge.h"
#include "Engine/Look/CodableBorder.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Look/CodableMeter.h"
#include "Engine/Look/ImageRef.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

struct RenderAttributes {
    std::optional<ImageRef> image;
    // Carried unchanged; shortening long captions belongs to the user's override.
    std::optional<std::string> label;
    // Degrees by which the caption turns about its centre; 0 is upright.
    double labelRotation = 0;
    // Fill behind the item at rest.
    std::optional<CodableColor> background;
    // Fill behind the item while the pointer is over it.
    std::optional<CodableColor> hoverFill;
    // The caption's colour, also laid over the image as a tint; absent means the system's label
    // colour and no such tint.
    std::optional<CodableColor> foreground;
    // In the order the item asks for them.
    std::vector<CodableBadge> badges;
    // Tint applied to the image.
    std::optional<CodableColor> tint;
    // Alpha of the whole item, nominally 0 to 1; nothing clamps it.
    double opacity = 1;
    bool grayscale = false;
    bool dim = false;
    std::optional<CodableBorder> border;
    std::optional<CodableMeter> meter;

    // A copy whose background and tint are the given toolkit colours lowered to sRGB; an absent
    // argument leaves its field alone, one that cannot be lowered clears it.
    RenderAttributes loweringColors(const std::optional<platform::ToolkitColor>& background,
                                    const std::optional<platform::ToolkitColor>& tint) const;

    // Field by field in declaration order; badges element by element in order.
    bool operator==(const RenderAttributes&) const = default;
    // Every field in declaration order, an optional feeding a presence marker before its value;
    // zero and negative zero hash alike.
    std::size_t hash() const;
};

// An object keyed by the thirteen field names. "labelRotation", "badges", "opacity", "grayscale"
// and "dim" are always written and required; the optional fields are written only when present
// and read as absent when missing or null. Values are kept exactly as read. Writing a
// non-finite number throws platform::EncodingError.
nlohmann::json toJson(const RenderAttributes& value);
void fromJson(const platform::JsonReader& reader, RenderAttributes& out);

} // namespace vorlane

template <> struct std::hash<vorlane::RenderAttributes> {
    std::size_t operator()(const vorlane::RenderAttributes& value) const { return value.hash(); }
};
