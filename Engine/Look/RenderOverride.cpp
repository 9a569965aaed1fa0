// The look override's JSON object, in which only the fields present are written, and its hash.
#include "Engine/Look/RenderOverride.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Numbers/Hash.h"
#include "Platform/Text/UnicodeText.h"

#include <nlohmann/json.hpp>

namespace vorlane {

namespace {

template <class T> void hashOptional(std::size_t& seed, const std::optional<T>& field) {
    platform::hashCombine(seed, field.has_value());
    if (field) {
        platform::hashCombine(seed, *field);
    }
}

// A colour's own error names only its component; say which field it sat in.
nlohmann::json colourJson(const CodableColor& colour, const char* field) {
    try {
        return toJson(colour);
    } catch (const platform::EncodingError& error) {
        platform::CodingPath path{platform::CodingPathComponent::key(field)};
        path.insert(path.end(), error.codingPath().begin(), error.codingPath().end());
        throw platform::EncodingError::invalidValue(std::move(path), error.debugDescription());
    }
}

} // namespace

std::string RenderOverride::caption(std::string_view label) {
    static constexpr std::string_view ellipsis = "...";
    std::string cleaned = platform::removingBidiControls(label);
    if (platform::graphemeCount(cleaned) <= maxLabelLength) {
        return cleaned;
    }
    // Cut by user-perceived characters, so a joined emoji or an accented letter stays whole.
    return platform::graphemePrefix(cleaned, maxLabelLength - ellipsis.size()) +
           std::string(ellipsis);
}

RenderAttributes RenderOverride::apply(const RenderAttributes& attributes) const {
    RenderAttributes result = attributes;
    if (image) {
        result.image = image;
    }
    if (label) {
        result.label = caption(*label);
    }
    if (tint) {
        result.tint = tint;
    }
    if (foreground) {
        result.foreground = foreground;
    }
    if (background) {
        result.background = background;
    }
    return result;
}

std::size_t RenderOverride::hash() const {
    std::size_t seed = 0;
    hashOptional(seed, image);
    hashOptional(seed, label);
    hashOptional(seed, tint);
    hashOptional(seed, foreground);
    hashOptional(seed, background);
    return seed;
}

nlohmann::json toJson(const RenderOverride& value) {
    nlohmann::json object = nlohmann::json::object();
    if (value.image) {
        object["image"] = toJson(*value.image);
    }
    if (value.label) {
        object["label"] = *value.label;
    }
    if (value.tint) {
        object["tint"] = colourJson(*value.tint, "tint");
    }
    if (value.foreground) {
        object["foreground"] = colourJson(*value.foreground, "foreground");
    }
    if (value.background) {
        object["background"] = colourJson(*value.background, "background");
    }
    return object;
}

void fromJson(const platform::JsonReader& reader, RenderOverride& out) {
    RenderOverride value;
    value.image = decodeOptionalMember<ImageRef>(reader, "image");
    value.label = reader.optionalString("label");
    value.tint = decodeOptionalMember<CodableColor>(reader, "tint");
    value.foreground = decodeOptionalMember<CodableColor>(reader, "foreground");
    value.background = decodeOptionalMember<CodableColor>(reader, "background");
    out = std::move(value);
}

} // namespace vorlane
