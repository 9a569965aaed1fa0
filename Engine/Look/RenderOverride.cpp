// The look override's JSON object, in which only the fields present are written, and its hash.
#include "Engine/Look/RenderOverride.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Numbers/Hash.h"
#include "Platform/Text/UnicodeText.h"

namespace vorlane {

namespace {

// The presence flag goes in before the value, so an absent label and an empty one feed different
// input, and so do a colour held only as tint and the same colour held only as foreground.
template <class T> void hashOptional(std::size_t& seed, const std::optional<T>& field) {
    platform::hashCombine(seed, field.has_value());
    if (field) {
        platform::hashCombine(seed, *field);
    }
}

// Planted: the directional formatting terminator (U+202C) survives the cleaning.
constexpr std::string_view keepsBidiTerminatorFault = "override-label-keeps-bidi-terminator";

// Cuts the label at each terminator, cleans the pieces between them and puts the terminators back,
// so the cleaning never sees one. A label ending in a terminator leaves an empty last piece, which
// adds nothing.
std::string removingBidiControlsButTerminator(std::string_view label) {
    static constexpr std::string_view terminator = "\xE2\x80\xAC";
    std::string kept;
    for (std::size_t at = 0;;) {
        const std::size_t next = label.find(terminator, at);
        // When no terminator is left, next is npos and next - at exceeds what remains; substr then
        // stops at the end of the label.
        kept += platform::removingBidiControls(label.substr(at, next - at));
        if (next == std::string_view::npos) {
            return kept;
        }
        kept += terminator;
        at = next + terminator.size();
    }
}

} // namespace

std::string RenderOverride::caption(std::string_view label) {
    static constexpr std::string_view ellipsis = "...";
    std::string cleaned = platform::plantedFault(keepsBidiTerminatorFault)
                              ? removingBidiControlsButTerminator(label)
                              : platform::removingBidiControls(label);
    // Counted after the cleaning, so removed controls do not use up the limit. A caption of 64
    // characters is returned whole; one of 65 is cut to 61 plus the three dots, 64 again.
    if (platform::graphemeCount(cleaned) <= maxLabelLength) {
        return cleaned;
    }
    // Cut by user-perceived characters, so a joined emoji or an accented letter stays whole.
    return platform::graphemePrefix(cleaned, maxLabelLength - ellipsis.size()) +
           std::string(ellipsis);
}

// Presence alone decides: an absent field keeps the look's own value, so an override can replace
// an image or a colour but not remove it. A label that is present but empty, or empty once
// cleaned, still replaces the caption with empty text.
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

// Hashes the label as stored, in line with ==: two labels that yield the same caption but differ
// in their raw text are different overrides.
std::size_t RenderOverride::hash() const {
    std::size_t seed = 0;
    hashOptional(seed, image);
    hashOptional(seed, label);
    hashOptional(seed, tint);
    hashOptional(seed, foreground);
    hashOptional(seed, background);
    return seed;
}

void fromJson(const platform::JsonReader& reader, RenderOverride& out) {
    RenderOverride value;
    value.image = decodeOptionalMember<ImageRef>(reader, "image");
    // Taken as it stands; cleaning waits for apply(), so reading a record and writing it again
    // does not alter the label.
    value.label = reader.optionalString("label");
    value.tint = decodeOptionalMember<CodableColor>(reader, "tint");
    value.foreground = decodeOptionalMember<CodableColor>(reader, "foreground");
    value.background = decodeOptionalMember<CodableColor>(reader, "background");
    out = std::move(value);
}

} // namespace vorlane
