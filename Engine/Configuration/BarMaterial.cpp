// The bar's background material and the image fill, with their JSON forms.
#include "Engine/Configuration/BarMaterial.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Json/RawTextTable.h"

namespace vorlane {

namespace {

// Reads bar materials and image fills from JSON and answers which colour a material declares. One
// name table, built on first use, serves writing, parsing and JSON reading of fills, so the three
// agree on the spelling. A material is read by testing for its case names in turn and decoding the
// payload of the first one present.
const platform::RawTextTable<MediaFill>& fillTable() {
    static const platform::RawTextTable<MediaFill> instance("MediaFill",
                                                            {{MediaFill::fill, "fill"},
                                                             {MediaFill::fit, "fit"},
                                                             {MediaFill::stretch, "stretch"},
                                                             {MediaFill::tile, "tile"}});
    return instance;
}

// A case member that is present must hold an object; null or another type fails here instead of
// letting the reading fall through to a later case.
platform::JsonReader payload(const platform::JsonReader& reader, std::string_view caseName) {
    auto value = reader.member(caseName);
    value.asObject();
    return value;
}

} // namespace

const std::string& toString(MediaFill value) {
    return fillTable().toString(value);
}

std::optional<MediaFill> parseMediaFill(std::string_view text) {
    return fillTable().parse(text);
}

const std::vector<MediaFill>& allMediaFills() {
    // Lists the enumerators separately from the name table, so a new fill has to be added in both
    // places.
    static const std::vector<MediaFill> cases{MediaFill::fill, MediaFill::fit, MediaFill::stretch,
                                              MediaFill::tile};
    return cases;
}

// An image gives nullopt although it is built with a fallback colour; only the solid and material
// cases declare a tone.
std::optional<CodableColor> BarMaterial::declaredTone() const {
    if (const auto* solid = as<Solid>()) {
        return solid->color;
    }
    if (const auto* material = as<Material>()) {
        return material->fallback;
    }
    return std::nullopt;
}

void fromJson(const platform::JsonReader& reader, MediaFill& out) {
    out = fillTable().read(reader);
}

// The first name found decides, in the order solid, image, material: an object with both "solid"
// and "image" reads as solid and its image is not looked at. Each case decodes its members before
// assigning, so a failed read leaves out unchanged.
void fromJson(const platform::JsonReader& reader, BarMaterial& out) {
    reader.asObject();
    if (reader.has("solid")) {
        const auto solid = payload(reader, "solid");
        out = BarMaterial::solid(decodeMember<CodableColor>(solid, "_0"));
        return;
    }
    if (reader.has("image")) {
        const auto image = payload(reader, "image");
        auto ref = decodeMember<ImageRef>(image, "_0");
        // Absent or null means the default here and for the fallback below; any other value must
        // decode, or the whole read fails.
        const auto fill = decodeOptionalMember<MediaFill>(image, "fill").value_or(MediaFill::fill);
        const auto fallback = decodeOptionalMember<CodableColor>(image, "fallback")
                                  .value_or(BarMaterial::defaultFallback);
        out = BarMaterial::image(std::move(ref), fill, fallback);
        return;
    }
    if (reader.has("material")) {
        const auto material = payload(reader, "material");
        auto key = material.string("key");
        // Required, unlike the image's fallback: leaving it out is an error, not a default.
        const auto fallback = decodeMember<CodableColor>(material, "fallback");
        out = BarMaterial::material(std::move(key), fallback);
        return;
    }
    throw reader.dataCorruptedError(std::string(kBarMaterialNamesNoCase));
}

} // namespace vorlane
