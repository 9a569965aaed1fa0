// The settings of one extension: a flat map from its own keys to typed values. Plain value: no
// schema, no defaults, no conversions; a changed bag is a new bag made from a changed map.
#pragma once

#include "Engine/Configuration/SettingsValue.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <unordered_map>

namespace vorlane {

struct SettingsBag {
    std::unordered_map<std::string, SettingsValue> values;

    // A new bag with no values.
    static SettingsBag empty() { return {}; }

    // The same keys with equal values; order plays no part.
    bool operator==(const SettingsBag&) const = default;
};

// {"values":{"grace-ms":{"int":{"_0":100}}}}; "values" is always written, {} for an empty bag.
// Writing a NaN or infinite double throws platform::EncodingError located at its entry.
// Reading requires "values"; the first entry that fails fails the whole bag.
nlohmann::json toJson(const SettingsBag& value);
void fromJson(const platform::JsonReader& reader, SettingsBag& out);

} // namespace vorlane
