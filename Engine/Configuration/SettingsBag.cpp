// The {"values": {...}} form of a settings bag; a failing entry fails the whole bag.
#include "Engine/Configuration/SettingsBag.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Json/EncodingError.h"

#include <nlohmann/json.hpp>

namespace vorlane {

nlohmann::json toJson(const SettingsBag& value) {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, setting] : value.values) {
        try {
            values[key] = toJson(setting);
        } catch (const platform::EncodingError& error) {
            // Say which setting could not be written, not just which payload.
            platform::CodingPath path{platform::CodingPathComponent::key("values"),
                                      platform::CodingPathComponent::key(key)};
            path.insert(path.end(), error.codingPath().begin(), error.codingPath().end());
            throw platform::EncodingError::invalidValue(std::move(path), error.debugDescription());
        }
    }
    return nlohmann::json{{"values", std::move(values)}};
}

void fromJson(const platform::JsonReader& reader, SettingsBag& out) {
    SettingsBag bag;
    for (const auto& [key, entry] : reader.member("values").members()) {
        bag.values.insert_or_assign(key, decodeJson<SettingsValue>(entry));
    }
    out = std::move(bag);
}

} // namespace vorlane
