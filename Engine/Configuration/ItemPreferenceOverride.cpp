// JSON form of one item's preferences.
#include "Engine/Configuration/ItemPreferenceOverride.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace vorlane {

nlohmann::json toJson(const ItemPreferenceOverride& value) {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [name, text] : value.values) {
        values[name] = text;
    }
    return nlohmann::json{{"values", std::move(values)}};
}

void fromJson(const platform::JsonReader& reader, ItemPreferenceOverride& out) {
    ItemPreferenceOverride value;
    for (const auto& [name, member] : reader.object("values").members()) {
        value.values.insert_or_assign(name, member.asString());
    }
    out = std::move(value);
}

} // namespace vorlane
