// The JSON form of localised strings.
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

LocalizableStrings::Table readTable(const platform::JsonReader& reader) {
    LocalizableStrings::Table table;
    for (const auto& [key, text] : reader.members()) {
        table.emplace(key, text.asString());
    }
    return table;
}

} // namespace

nlohmann::json toJson(const LocalizableStrings& value) {
    nlohmann::json locales = nlohmann::json::object();
    for (const auto& [locale, table] : value.locales) {
        locales[locale] = tableToJson(table);
    }
    return nlohmann::json{{"en", tableToJson(value.en)}, {"locales", std::move(locales)}};
}

void fromJson(const platform::JsonReader& reader, LocalizableStrings& out) {
    LocalizableStrings strings;
    strings.en = readTable(reader.member("en"));
    for (const auto& [locale, table] : reader.member("locales").members()) {
        strings.locales.emplace(locale, readTable(table));
    }
    out = std::move(strings);
}

} // namespace vorlane
