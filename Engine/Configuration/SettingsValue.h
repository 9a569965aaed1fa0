// One setting of an extension: a truth value, an integer, a double or a text. The kind is part
// of the value: the integer 1, the double 1.0, the text "1" and true are four different values.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace vorlane {

class SettingsValue {
public:
    // In case order; the JSON case keys are "bool", "int", "double" and "string".
    enum class Kind { boolean, integer, real, text };

    // false, so that a value can be made and then read into.
    SettingsValue() : value_(std::in_place_index<0>, false) {}

    static SettingsValue boolean(bool value) {
        return SettingsValue(Payload(std::in_place_index<0>, value));
    }
    static SettingsValue integer(std::int64_t value) {
        return SettingsValue(Payload(std::in_place_index<1>, value));
    }
    // Any double, NaN and infinities included; JSON cannot hold those, so writing one fails.
    static SettingsValue real(double value) {
        return SettingsValue(Payload(std::in_place_index<2>, value));
    }
    static SettingsValue text(std::string value) {
        return SettingsValue(Payload(std::in_place_index<3>, std::move(value)));
    }

    Kind kind() const { return static_cast<Kind>(value_.index()); }

    // The payload when the value is of that kind; never a conversion between kinds.
    std::optional<bool> asBool() const;
    std::optional<std::int64_t> asInt() const;
    std::optional<double> asDouble() const;
    std::optional<std::string> asText() const;

    // Same kind and equal payload; doubles by floating-point equality (NaN equals nothing,
    // 0.0 equals -0.0), texts byte for byte.
    bool operator==(const SettingsValue&) const = default;
    // Agrees with ==: zero and negative zero hash alike.
    std::size_t hash() const;

private:
    using Payload = std::variant<bool, std::int64_t, double, std::string>;
    explicit SettingsValue(Payload value) : value_(std::move(value)) {}

    Payload value_;
};

// {"int":{"_0":42}}: one member named after the kind, holding the payload under "_0".
// Writing a NaN or infinite double throws platform::EncodingError.
// Reading: members of other names are ignored; anything but exactly one kind member fails with
// typeMismatch on SettingsValue "Invalid number of keys found, expected one."; a missing "_0"
// is keyNotFound; a payload of the wrong type, or an "int" payload that is not a whole number
// in range, fails with the reader's type or data error. {"double":{"_0":2}} is the double 2.0.
nlohmann::json toJson(const SettingsValue& value);
void fromJson(const platform::JsonReader& reader, SettingsValue& out);

} // namespace vorlane

template <> struct std::hash<vorlane::SettingsValue> {
    std::size_t operator()(const vorlane::SettingsValue& value) const { return value.hash(); }
};
