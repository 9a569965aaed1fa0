// One chrome setting that a chrome record writes back into the chrome strategy's settings bag:
// the key and how its stored value is read off the record.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"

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
};

} // namespace vorlane
