// The typed conveniences of settings readers and the one text form of a stored value.
#include "Engine/Configuration/SettingsReader.h"

#include "Platform/Text/NumberText.h"

namespace vorlane {

std::optional<bool> SettingsReader::boolValue(const std::string& key) const {
    const auto stored = value(key, SettingsValue::Kind::boolean);
    return stored ? stored->asBool() : std::nullopt;
}

std::optional<std::int64_t> SettingsReader::intValue(const std::string& key) const {
    const auto stored = value(key, SettingsValue::Kind::integer);
    return stored ? stored->asInt() : std::nullopt;
}

std::optional<double> SettingsReader::doubleValue(const std::string& key) const {
    const auto stored = value(key, SettingsValue::Kind::real);
    return stored ? stored->asDouble() : std::nullopt;
}

std::optional<std::string> SettingsReader::textValue(const std::string& key) const {
    const auto stored = value(key, SettingsValue::Kind::text);
    return stored ? stored->asText() : std::nullopt;
}

std::string settingsValueText(const SettingsValue& value) {
    switch (value.kind()) {
    case SettingsValue::Kind::boolean:
        return *value.asBool() ? "true" : "false";
    case SettingsValue::Kind::integer:
        return std::to_string(*value.asInt());
    case SettingsValue::Kind::real:
        return platform::formatDouble(*value.asDouble());
    case SettingsValue::Kind::text:
        return *value.asText();
    }
    return {}; // not reached: every kind is handled above
}

} // namespace vorlane
