// The JSON writers of the extensions records, in one unit: only here are JSON values built,
// so the area's other units compile against the declaration of the JSON value alone.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Extensions/ExtensionManifest.h"
#include "Engine/Extensions/LocalizableStrings.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace vorlane {

namespace {

nlohmann::json tableToJson(const LocalizableStrings::Table& table) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, text] : table) {
        object[key] = text;
    }
    return object;
}

} // namespace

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

// namespace

nlohmann::json toJson(const LocalizableStrings& value) {
    nlohmann::json locales = nlohmann::json::object();
    for (const auto& [locale, table] : value.locales) {
        locales[locale] = tableToJson(table);
    }
    return nlohmann::json{{"en", tableToJson(value.en)}, {"locales", std::move(locales)}};
}

} // namespace vorlane
