// One chrome setting of the chrome record: its key in the chrome strategy's settings bag, how the
// record's value is written there, and how the stored value is read back into the record.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Configuration/SettingsReader.h"

#include <functional>
#include <string>
#include <utility>
#include <variant>

namespace vorlane {

// What a field writes: a text or a truth value.
class ChromeGeometryFieldValue {
public:
    static ChromeGeometryFieldValue string(std::string value) {
        return ChromeGeometryFieldValue(Value(std::in_place_index<0>, std::move(value)));
    }
    static ChromeGeometryFieldValue boolean(bool value) {
        return ChromeGeometryFieldValue(Value(std::in_place_index<1>, value));
    }

    // The payload when the value is of that case.
    const std::string* asString() const { return std::get_if<0>(&value_); }
    const bool* asBool() const { return std::get_if<1>(&value_); }

    bool operator==(const ChromeGeometryFieldValue&) const = default;

private:
    using Value = std::variant<std::string, bool>;
    explicit ChromeGeometryFieldValue(Value value) : value_(std::move(value)) {}

    Value value_;
};

struct ChromeGeometryField {
    std::string key;
    std::function<ChromeGeometryFieldValue(const ChromeConfig&)> encode;
    // Sets the record's value from what the bag stores at `key`; nothing stored, or a value that
    // does not read, gives the record's default.
    std::function<void(const SettingsReader&, ChromeConfig&)> decode;
};

} // namespace vorlane
