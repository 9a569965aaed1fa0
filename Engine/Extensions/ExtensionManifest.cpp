// The strict JSON form of extension manifests.
#include "Engine/Extensions/ExtensionManifest.h"

#include "Engine/Common/JsonCoding.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace vorlane {

nlohmann::json toJson(const ExtensionManifest& value) {
    nlohmann::json contributes = nlohmann::json::array();
    for (const auto kind : value.contributes) {
        contributes.push_back(toJson(kind));
    }
    nlohmann::json icons = nlohmann::json::object();
    for (const auto& [key, image] : value.icons) {
        icons[key] = toJson(image);
    }
    return nlohmann::json{{"id", value.id},
                          {"name", value.name},
                          {"summary", value.summary},
                          {"contributes", std::move(contributes)},
                          {"minimumHostVersion", toJson(value.minimumHostVersion)},
                          {"version", toJson(value.version)},
                          {"userMayDisable", value.userMayDisable},
                          {"strings", toJson(value.strings)},
                          {"icons", std::move(icons)}};
}

void fromJson(const platform::JsonReader& reader, ExtensionManifest& out) {
    ExtensionManifest manifest;
    manifest.id = reader.string("id");
    manifest.name = reader.string("name");
    manifest.summary = reader.string("summary");
    manifest.contributes = decodeArray<ContributionKind>(reader.member("contributes"));
    manifest.minimumHostVersion = decodeMember<SemanticVersion>(reader, "minimumHostVersion");
    manifest.version = decodeMember<SemanticVersion>(reader, "version");
    manifest.userMayDisable = reader.boolean("userMayDisable");
    manifest.strings = decodeMember<LocalizableStrings>(reader, "strings");
    for (const auto& [key, image] : reader.member("icons").members()) {
        manifest.icons.emplace(key, decodeJson<ImageRef>(image));
    }
    out = std::move(manifest);
}

} // namespace vorlane
