// The JSON writers of the look records, in one unit: only here are JSON values built,
// so the area's other units compile against the declaration of the JSON value alone.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Common/NestedEncoding.h"
#include "Engine/Common/OptionalFields.h"
#include "Engine/Look/BadgeCorner.h"
#include "Engine/Look/BadgeLook.h"
#include "Engine/Look/BadgeLookDeclaration.h"
#include "Engine/Look/CodableBadge.h"
#include "Engine/Look/CodableBorder.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Look/CodableMeter.h"
#include "Engine/Look/ImageRef.h"
#include "Engine/Look/RenderAttributes.h"
#include "Engine/Look/RenderOverride.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Json/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace vorlane {

namespace {

// One row per image reference case: the outer JSON key, then the key of the text inside its
// payload. Rows are looked up by variant index, so their order must follow ImageRef::Case;
// swapping two rows would write one case under another's name.
struct CaseForm {
    std::string_view name;
    std::string_view payloadLabel;
};

// In case order.
constexpr std::array<CaseForm, 4> kCases{{
    {"asset", "_0"},
    {"systemSymbol", "_0"},
    {"hostImage", "token"},
    {"file", "hash"},
}};

// The names alone, in the form readCase takes. The index it returns is used on kCases and in the
// switch of fromJson, so this list must keep the same names in the same order as kCases.
constexpr std::array<std::string_view, 4> kCaseNames{"asset", "systemSymbol", "hostImage", "file"};

// A colour's own error names only its component; say which field it sat in.
nlohmann::json colourJson(const CodableColor& colour, const char* field) {
    try {
        return toJson(colour);
    } catch (const platform::EncodingError& error) {
        // Builds a new path with the field first and the colour's own path after it: a failure at
        // "red" while writing the tint is reported at "tint", "red". The description is carried
        // over unchanged.
        platform::CodingPath path{platform::CodingPathComponent::key(field)};
        path.insert(path.end(), error.codingPath().begin(), error.codingPath().end());
        throw platform::EncodingError::invalidValue(std::move(path), error.debugDescription());
    }
}

} // namespace

nlohmann::json toJson(const BadgeCorner& value) {
    return nlohmann::json{{"main", toJson(value.main)}, {"cross", toJson(value.cross)}};
}

nlohmann::json toJson(BadgeLook look) {
    return toString(look);
}

nlohmann::json toJson(const BadgeLookDeclaration& value) {
    // Made as an array from the start, because a default JSON value is null and would stay null if
    // no look were permitted.
    nlohmann::json permitted = nlohmann::json::array();
    for (const auto look : value.permitted()) {
        permitted.push_back(toString(look));
    }
    return nlohmann::json{{"permitted", std::move(permitted)},
                          {"preferred", toString(value.preferred())}};
}

// Writes a text value or a picture value as a case object. The text form is built by hand since
// its tint is left out when absent, giving {"_0":..} alone as the payload; a picture carries just
// its image.
nlohmann::json toJson(const CodableBadge::Value& value) {
    if (const auto* text = value.as<CodableBadge::Value::Text>()) {
        return encodeMember("text", [&] {
            nlohmann::json payload = nlohmann::json::object();
            payload["_0"] = text->text;
            if (text->tint) {
                payload["tint"] = encodeMember("tint", [&] { return toJson(*text->tint); });
            }
            return platform::caseObject("text", std::move(payload));
        });
    }
    // Reached only when the value is not Text, and dereferenced without a test, so it relies on
    // Picture being the one other case. A further case needs its own branch above this line.
    const auto& picture = *value.as<CodableBadge::Value::Picture>();
    return platform::caseObject0("picture", toJson(picture.image));
}

nlohmann::json toJson(const CodableBadge& value) {
    nlohmann::json object = nlohmann::json::object();
    object["corner"] = toJson(value.corner());
    object["allowFallback"] = value.allowFallback();
    object["kind"] = value.kind();
    object["value"] = encodeMember("value", [&] { return toJson(value.value()); });
    object["looks"] = toJson(value.looks());
    return object;
}

nlohmann::json toJson(const CodableBorder& value) {
    nlohmann::json object = nlohmann::json::object();
    object["color"] = encodeMember("color", [&] { return toJson(value.color); });
    // Only NaN and the infinities are refused here; a width of -2 is written as -2.
    object["width"] = platform::finiteMember(value.width, "width");
    return object;
}

nlohmann::json toJson(const CodableColor& value) {
    // A braced list whose elements are all pairs led by a string becomes an object in
    // nlohmann::json, not an array, so each entry here must keep its key first.
    return nlohmann::json{{"red", platform::finiteMember(value.red, "red")},
                          {"green", platform::finiteMember(value.green, "green")},
                          {"blue", platform::finiteMember(value.blue, "blue")},
                          {"alpha", platform::finiteMember(value.alpha, "alpha")}};
}

nlohmann::json toJson(const CodableMeter& value) {
    nlohmann::json object = nlohmann::json::object();
    // The constructor has already turned positive infinity into 1 and negative infinity into 0, so
    // NaN is the one value this check can still refuse.
    object["fraction"] = platform::finiteMember(value.fraction(), "fraction");
    object["tint"] = encodeMember("tint", [&] { return toJson(value.tint()); });
    return object;
}

nlohmann::json toJson(const ImageRef& value) {
    // The variant index picks the row. ImageRef::file("ab") has index 3, so the result is
    // {"file":{"hash":"ab"}}.
    const CaseForm& form = kCases.at(value.value().index());
    return platform::caseObject(form.name,
                                nlohmann::json{{std::string(form.payloadLabel), value.text()}});
}

// Kept beside the writer because both use the same case table, which ties the labels read to the
// labels written. For {"hostImage":{"token":"t"}} the index found is 2, whose label "token" then
// fetches the text from the payload.
void fromJson(const platform::JsonReader& reader, ImageRef& out) {
    const auto found = reader.readCase("ImageRef", std::span<const std::string_view>(kCaseNames));
    std::string text = found.payload.string(kCases.at(found.index).payloadLabel);
    switch (found.index) {
    case 0:
        out = ImageRef::asset(std::move(text));
        break;
    case 1:
        out = ImageRef::systemSymbol(std::move(text));
        break;
    case 2:
        out = ImageRef::hostImage(std::move(text));
        break;
    // Stands for index 3, the last name in kCaseNames. A case added to the tables without its own
    // label here would be read as a file.
    default:
        out = ImageRef::file(std::move(text));
        break;
    }
}

// Optional fields go through writeOptional or a presence test and leave no key when absent; the
// rest are assigned unconditionally, because the reader requires them.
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

nlohmann::json toJson(const RenderOverride& value) {
    // Starts as an object, not a default null value, so that an override with no fields still
    // comes out as {}.
    nlohmann::json object = nlohmann::json::object();
    if (value.image) {
        object["image"] = toJson(*value.image);
    }
    // The stored label is written, not the text caption() makes of it, so a label longer than 64
    // characters survives a write and a read uncut.
    if (value.label) {
        object["label"] = *value.label;
    }
    if (value.tint) {
        // The three colours go through colourJson so that an error tells which of them failed; by
        // itself "red" would fit any of the three. The image above needs no such wrapping, as its
        // payload is text and has no number to refuse.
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

} // namespace vorlane
