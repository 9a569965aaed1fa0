// The user's own change to one item's look: a picture, a caption and up to three colours, each
// optional; an override with none of them is empty.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Engine/Look/ImageRef.h"
#include "Engine/Look/RenderAttributes.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

struct RenderOverride {
    std::optional<ImageRef> image;
    // Stored exactly as given; cleaning and shortening happen only where it is laid over a look.
    std::optional<std::string> label;
    std::optional<CodableColor> tint;
    std::optional<CodableColor> foreground;
    std::optional<CodableColor> background;

    // The longest caption, in user-perceived characters, that an override's label yields.
    static constexpr std::size_t maxLabelLength = 64;

    bool isEmpty() const { return !image && !label && !tint && !foreground && !background; }

    // The attributes with every present field laid over them: the image, the tint, the
    // foreground and the background replaced; the label replaced by this override's label with
    // its Bidi control scalars removed and, when still longer than maxLabelLength characters,
    // cut to its first maxLabelLength - 3 characters followed by "...". Every other field, and
    // the attributes' own caption, stays as it was.
    RenderAttributes apply(const RenderAttributes& attributes) const;

    // The caption an override label yields, as apply() lays it over a look.
    static std::string caption(std::string_view label);

    bool operator==(const RenderOverride&) const = default;
    // Each field feeds its presence, then its value when present.
    std::size_t hash() const;
};

// One object with the members "image", "label", "tint", "foreground", "background", each written
// only when present (an empty override is {}). Reading takes a missing or null member as absent,
// ignores other members, and refuses the whole record when a present one is malformed.
nlohmann::json toJson(const RenderOverride& value);
void fromJson(const platform::JsonReader& reader, RenderOverride& out);

} // namespace vorlane

template <> struct std::hash<vorlane::RenderOverride> {
    std::size_t operator()(const vorlane::RenderOverride& value) const { return value.hash(); }
};
