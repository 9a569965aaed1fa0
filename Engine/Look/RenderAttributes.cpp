// Render attributes: hashing in field order and the JSON object in which absent optionals are
// left out.
#include "Engine/Look/RenderAttributes.h"

#include "Engine/Common/JsonCoding.h"
#include "Engine/Common/OptionalFields.h"
#include "Platform/Numbers/Hash.h"

#include <utility>

namespace vorlane {

RenderAttributes
RenderAttributes::loweringColors(const std::optional<platform::ToolkitColor>& background,
                                 const std::optional<platform::ToolkitColor>& tint) const {
    // Starting from a full copy leaves all other fields as they were.
    RenderAttributes lowered = *this;
    if (background) {
        // from() returns an optional that is assigned whole, so a colour that cannot be converted
        // overwrites an existing background with none instead of keeping the old one.
        lowered.background = CodableColor::from(*background);
    }
    if (tint) {
        lowered.tint = CodableColor::from(*tint);
    }
    return lowered;
}

// The seed is threaded through every call, so the order of the calls is part of the result. A
// field added to the record joins the defaulted == by itself, but affects the hash only once it is
// added here.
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

void fromJson(const platform::JsonReader& reader, RenderAttributes& out) {
    // Decoded into a local and moved out at the end, so a member that throws halfway leaves out
    // untouched.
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
    // The meter clamps its own fraction while being read, so a fraction of 2 arrives as 1, whereas
    // an opacity of 2 stays 2.
    value.meter = decodeOptionalMember<CodableMeter>(reader, "meter");
    out = std::move(value);
}

} // namespace vorlane
