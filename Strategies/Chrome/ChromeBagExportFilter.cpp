// The chrome bag's export filter.
#include "Strategies/Chrome/ChromeBagExportFilter.h"

namespace vorlane {

bool ChromeBagExportFilter::carries(std::string_view key) const {
    // `keys` is a std::set with the default comparison, which looks up std::string only, so the
    // view is copied first.
    if (keys.contains(std::string(key))) {
        return true;
    }
    for (const auto& prefix : perKindBadgePrefixes) {
        // An empty prefix would match every key.
        if (key.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

// A fresh bag is filled, leaving `bag` untouched.
SettingsBag ChromeBagExportFilter::project(const SettingsBag& bag) const {
    SettingsBag projected;
    for (const auto& [key, value] : bag.values) {
        if (carries(key)) {
            projected.values.emplace(key, value);
        }
    }
    return projected;
}

} // namespace vorlane
