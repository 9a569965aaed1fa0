// One setting as the settings window and its undo steps name it: the identifier of the extension
// (or strategy, or source) whose settings bag holds it, and its key in that bag.
#pragma once

#include "Platform/Numbers/Hash.h"

#include <cstddef>
#include <functional>
#include <string>

namespace vorlane {

struct SettingsField {
    std::string extensionID;
    std::string key;

    bool operator==(const SettingsField&) const = default;
    // The identifier, then the key.
    std::size_t hash() const { return platform::hashValues(extensionID, key); }
};

} // namespace vorlane

template <> struct std::hash<vorlane::SettingsField> {
    std::size_t operator()(const vorlane::SettingsField& value) const { return value.hash(); }
};
