// Resolved boxes: hashing in field order, the JSON objects that leave absent optionals out, and
// the image leaf added for a look whose box shows no image of its own.
#include "Engine/Rendering/ResolvedBox.h"

#include "Engine/Common/JsonCoding.h"
#include "Engine/Common/OptionalFields.h"
#include "Platform/Numbers/Hash.h"

#include <utility>

namespace vorlane {

namespace {

// Whether any leaf of the tree, depth first in child order, is an image.
bool hasImageLeaf(const FlexBox& box) {
    for (const auto& child : box.children) {
        if (const auto* leaf = child.content.as<Leaf>()) {
            // Only image leaves count. A live view leaf does not, whatever image its fallback
            // holds, so a box showing just a live view still gets the added image.
            if (leaf->is<Leaf::Image>()) {
                return true;
            }
        } else if (const auto* nested = child.content.as<FlexBox>()) {
            // A nested box without an image does not end the search; its later siblings are still
            // looked at.
            if (hasImageLeaf(*nested)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

ResolvedBox ResolvedBox::withFallbackImageLeaf(const std::optional<ImageRef>& image) const {
    if (!image || hasImageLeaf(box)) {
        return *this;
    }
    // Works on a copy, as this box is const. Inserting at the front moves the others back: a lone
    // label becomes image, then label, which is the order lower() gives too.
    ResolvedBox result = *this;
    result.box.children.insert(result.box.children.begin(),
                               FlexChild{0, FlexContent::leaf(Leaf::image(*image))});
    return result;
}

// Feeds the fields that equality compares, so equal decorations hash alike; a field added here but
// left out of the comparison would break that. The order and the presence markers matter because
// neighbouring fields share a type: one colour as restFill alone and the same colour as background
// alone feed different sequences.
std::size_t BoxDecoration::hash() const {
    std::size_t seed = 0;
    hashOptional(seed, restFill);
    hashOptional(seed, background);
    hashOptional(seed, hoverFill);
    hashOptional(seed, foreground);
    platform::hashCombine(seed, opacity);
    hashList(seed, badges);
    hashOptional(seed, border);
    hashOptional(seed, meter);
    return seed;
}

std::size_t ImageTreatment::hash() const {
    std::size_t seed = 0;
    hashOptional(seed, tint);
    platform::hashCombine(seed, grayscale);
    platform::hashCombine(seed, dim);
    return seed;
}

std::size_t LabelTreatment::hash() const {
    return platform::hashValues(rotation);
}

// The treatments go in as optionals, so an absent one and a present one without effect feed
// different input, in line with equality.
std::size_t ResolvedBox::hash() const {
    std::size_t seed = 0;
    platform::hashCombine(seed, box);
    platform::hashCombine(seed, decoration);
    hashOptional(seed, imageTreatment);
    hashOptional(seed, labelTreatment);
    return seed;
}

void fromJson(const platform::JsonReader& reader, BoxDecoration& out) {
    // Everything is read into a local value and moved out at the end, so if a read throws, the
    // caller's object keeps its old contents. The readers below that fill a local value rely on
    // the same order.
    BoxDecoration value;
    value.restFill = decodeOptionalMember<CodableColor>(reader, "restFill");
    value.background = decodeOptionalMember<CodableColor>(reader, "background");
    value.hoverFill = decodeOptionalMember<CodableColor>(reader, "hoverFill");
    value.foreground = decodeOptionalMember<CodableColor>(reader, "foreground");
    // The default opacity of 1 does not stand in for a missing member here; the number must be
    // present.
    value.opacity = reader.number("opacity");
    value.badges = decodeArray<CodableBadge>(reader.member("badges"));
    value.border = decodeOptionalMember<CodableBorder>(reader, "border");
    value.meter = decodeOptionalMember<CodableMeter>(reader, "meter");
    out = std::move(value);
}

void fromJson(const platform::JsonReader& reader, ImageTreatment& out) {
    ImageTreatment value;
    value.tint = decodeOptionalMember<CodableColor>(reader, "tint");
    value.grayscale = reader.boolean("grayscale");
    value.dim = reader.boolean("dim");
    out = std::move(value);
}

void fromJson(const platform::JsonReader& reader, LabelTreatment& out) {
    // The number is read before the assignment, so a throwing read leaves the target as it was.
    out = LabelTreatment{reader.number("rotation")};
}

void fromJson(const platform::JsonReader& reader, ResolvedBox& out) {
    ResolvedBox value;
    value.box = decodeMember<FlexBox>(reader, "box");
    value.decoration = decodeMember<BoxDecoration>(reader, "decoration");
    // A missing or null treatment stays absent and is not replaced by a default-made one, which
    // would compare unequal to it.
    value.imageTreatment = decodeOptionalMember<ImageTreatment>(reader, "imageTreatment");
    value.labelTreatment = decodeOptionalMember<LabelTreatment>(reader, "labelTreatment");
    out = std::move(value);
}

} // namespace vorlane
