// Which entries of the chrome strategy's settings bag travel with a preset as bag entries: the
// keys no chrome record field carries, and the per-kind badge settings. The keys that mirror a
// chrome field travel inside the chrome record instead.
#pragma once

#include "Engine/Configuration/SettingsBag.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct ChromeBagExportFilter {
    std::set<std::string> keys;
    // A key that begins with one of these (a badge setting followed by its kind) is carried.
    std::vector<std::string> perKindBadgePrefixes;

    // Whether `keys` holds the key, or else whether it begins with one of the prefixes.
    bool carries(std::string_view key) const;
    // The entries whose keys are carried, values unchanged.
    SettingsBag project(const SettingsBag& bag) const;

    bool operator==(const ChromeBagExportFilter&) const = default;
};

} // namespace vorlane
