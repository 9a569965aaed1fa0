// Render attributes: hashing in field order and the JSON object in which absent optionals are
// left out.
#include "Engine/Look/RenderAttributes.h"

#include "Engine/Common/JsonCoding.h"
#include "Engine/Common/NestedEncoding.h"
#include "Engine/Common/OptionalFields.h"
#include "Platform/Json/JsonWriter.h"
#include "Platform/Numbers/Hash.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace vorlane {

std::size_t RenderAttributes::hash() const {
    std::size_t seed = 0;
    hashOptional(seed, image);
    hashOptional(seed, label);
    platform::hashCombine(seed, labelRotation);
    hashOptional(seed, background);
    hashOptional(seed, hoverFill);
    hashOptional(seed, foreground);
    hashList(seed, badges);
    hashOptional(seed, tint);
    platform::hashCombine(seed, opacity);
    platform::hashCombine(seed, grayscale);
    platform::hashCombine(seed, dim);
    hashOptional(seed, border);
    hashOptional(seed, meter);
    return seed;
}

nlohmann::json toJson(const RenderAttributes& value) {
    nlohmann::json object = nlohmann::json::object();
    writeOptional(object, "image", value.image);
    if (value.label) {
        object["label"] = *value.label;
    }
    object["labelRotation"] = platform::finiteMember(value.labelRotation, "labelRotation");
    writeOptional(object, "background", value.background);
    writeOptional(object, "hoverFill", value.hoverFill);
    writeOptional(object, "foreground", value.foreground);
    object["badges"] = encodeMember("badges", [&] { return encodeList(value.badges); });
    writeOptional(object, "tint", value.tint);
    object["opacity"] = platform::finiteMember(value.opacity, "opacity");
    object["grayscale"] = value.grayscale;
    object["dim"] = value.dim;
    writeOptional(object, "border", value.border);
    writeOptional(object, "meter", value.meter);
    return object;
}

void fromJson(const platform::JsonReader& reader, RenderAttributes& out) {
    RenderAttributes value;
    value.image = decodeOptionalMember<ImageRef>(reader, "image");
    value.label = reader.optionalString("label");
    value.labelRotation = reader.number("labelRotation");
    value.background = decodeOptionalMember<CodableColor>(reader, "background");
    value.hoverFill = decodeOptionalMember<CodableColor>(reader, "hoverFill");
    value.foreground = decodeOptionalMember<CodableColor>(reader, "foreground");
    value.badges = decodeArray<CodableBadge>(reader.member("badges"));
    value.tint = decodeOptionalMember<CodableColor>(reader, "tint");
    value.opacity = reader.number("opacity");
    value.grayscale = reader.boolean("grayscale");
    value.dim = reader.boolean("dim");
    value.border = decodeOptionalMember<CodableBorder>(reader, "border");
    value.meter = decodeOptionalMember<CodableMeter>(reader, "meter");
    out = std::move(value);
}

} // namespace vorlane
