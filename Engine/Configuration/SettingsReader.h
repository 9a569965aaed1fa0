// Read access to one extension's live settings, as item sources and strategies see them.
#pragma once

#include "Engine/Configuration/SettingsValue.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vorlane {

class SettingsReader {
public:
    virtual ~SettingsReader() = default;

    // The stored value when it is exactly of `kind`; absent when the key holds nothing or a value
    // of another kind (an integer read as a double is absent; the text "1" read as an integer is
    // absent). Main thread; never fails.
    virtual std::optional<SettingsValue> value(const std::string& key,
                                               SettingsValue::Kind kind) const = 0;

    // The stored value of any kind as text (see settingsValueText), absent when nothing is
    // stored. Main thread; never fails.
    virtual std::optional<std::string> string(const std::string& key) const = 0;

    // value() for one kind each, with the payload unwrapped.
    std::optional<bool> boolValue(const std::string& key) const;
    std::optional<std::int64_t> intValue(const std::string& key) const;
    std::optional<double> doubleValue(const std::string& key) const;
    std::optional<std::string> textValue(const std::string& key) const;
};

// The text form of a stored value: "true"/"false", decimal digits with a leading '-' when
// negative, a double as the shortest text that reads back the same and always with a fraction
// or an exponent ("1.0", "0.25"), a text as itself.
std::string settingsValueText(const SettingsValue& value);

} // namespace vorlane
