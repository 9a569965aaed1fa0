// One setting as the settings model addresses it: the extension whose bag holds it and its key
// in that bag. Shared configuration files are reviewed, divided into parts and narrowed by it.
#pragma once

#include "Platform/Numbers/Hash.h"

#include <compare>
#include <cstddef>
#include <functional>
#include <string>

namespace vorlane {

struct SettingsField {
    std::string extensionID;
    std::string key;

    bool operator==(const SettingsField&) const = default;
    // By extension id, then by key, in plain byte order.
    std::strong_ordering operator<=>(const SettingsField&) const = default;
};

} // namespace vorlane

template <> struct std::hash<vorlane::SettingsField> {
    std::size_t operator()(const vorlane::SettingsField& field) const {
        return vorlane::platform::hashValues(field.extensionID, field.key);
    }
};
