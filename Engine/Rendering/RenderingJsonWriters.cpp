// The JSON writers of the rendering records, in one unit: only here are JSON values built,
// so the area's other units compile against the declaration of the JSON value alone.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Common/NestedEncoding.h"
#include "Engine/Common/OptionalFields.h"
#include "Engine/Rendering/BadgeDraw.h"
#include "Engine/Rendering/BadgeLookPolicy.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Platform/Json/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace vorlane {

// Builds a JSON value for each rendering record, the larger records calling the writers of the
// records they hold. Optional fields are left out when absent, while required ones are written
// even when empty, to match what the readers demand. Numbers pass a finiteness check, and nested
// values are encoded under their member name so that a failure can be reported with its path.
nlohmann::json toJson(BadgeDraw::BadgeSize size) {
    return toString(size);
}

nlohmann::json toJson(const BadgeLookPolicy& value) {
    // Starting from an explicit object makes an empty map come out as {} rather than null, which
    // is what a default-made JSON value would be.
    nlohmann::json looks = nlohmann::json::object();
    for (const auto& [kind, look] : value.lookByKind) {
        looks[kind] = toJson(look);
    }
    // The double braces make an object with one member; a single pair would make a two-element
    // array.
    return nlohmann::json{{"lookByKind", std::move(looks)}};
}

nlohmann::json toJson(const BadgeColorPolicy& value) {
    nlohmann::json colors = encodeMember("colorByKind", [&] {
        nlohmann::json byKind = nlohmann::json::object();
        // Named copies rather than structured bindings, which lambdas may not capture on
        // every compiler the fuzz build uses.
        for (const auto& entry : value.colorByKind) {
            const auto& color = entry.second;
            // The kind is a path step of its own inside "colorByKind", so a colour that cannot be
            // written is traced to its entry.
            byKind[entry.first] = encodeMember(entry.first, [&] { return toJson(color); });
        }
        return byKind;
    });
    return nlohmann::json{{"colorByKind", std::move(colors)}};
}

nlohmann::json toJson(const BoxDecoration& value) {
    nlohmann::json object = nlohmann::json::object();
    writeOptional(object, "restFill", value.restFill);
    writeOptional(object, "background", value.background);
    writeOptional(object, "hoverFill", value.hoverFill);
    writeOptional(object, "foreground", value.foreground);
    // JSON has no form for NaN or infinity, and nlohmann::json would write them as null, which the
    // reader would not accept as the required number.
    object["opacity"] = platform::finiteMember(value.opacity, "opacity");
    // Written as [] when there are no badges, because the reader requires the member.
    object["badges"] = encodeMember("badges", [&] { return encodeList(value.badges); });
    writeOptional(object, "border", value.border);
    writeOptional(object, "meter", value.meter);
    return object;
}

nlohmann::json toJson(const ImageTreatment& value) {
    nlohmann::json object = nlohmann::json::object();
    writeOptional(object, "tint", value.tint);
    object["grayscale"] = value.grayscale;
    object["dim"] = value.dim;
    return object;
}

nlohmann::json toJson(const LabelTreatment& value) {
    return nlohmann::json{{"rotation", platform::finiteMember(value.rotation, "rotation")}};
}

nlohmann::json toJson(const ResolvedBox& value) {
    nlohmann::json object = nlohmann::json::object();
    object["box"] = encodeMember("box", [&] { return toJson(value.box); });
    object["decoration"] = encodeMember("decoration", [&] { return toJson(value.decoration); });
    // A treatment that is present but has no effect is still written, so reading it back gives a
    // box equal to the one written.
    writeOptional(object, "imageTreatment", value.imageTreatment);
    writeOptional(object, "labelTreatment", value.labelTreatment);
    return object;
}

} // namespace vorlane
