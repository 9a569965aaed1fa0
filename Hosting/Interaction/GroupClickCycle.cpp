// The click cycle over a group's windows.
#include "Hosting/Interaction/GroupClickCycle.h"

#include <algorithm>

namespace vorlane::GroupClickCycle {

namespace {

std::optional<std::size_t> indexOf(const std::vector<ItemIdentity>& windows,
                                   const std::optional<ItemIdentity>& active) {
    if (!active) {
        return std::nullopt;
    }
    const auto found = std::find(windows.begin(), windows.end(), *active);
    if (found == windows.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - windows.begin());
}

} // namespace

std::optional<ItemIdentity> next(const std::vector<ItemIdentity>& windows,
                                 const std::optional<ItemIdentity>& active) {
    if (windows.empty()) {
        return std::nullopt;
    }
    const auto index = indexOf(windows, active);
    if (!index) {
        return windows.front();
    }
    return windows[(*index + 1) % windows.size()];
}

std::optional<ItemIdentity> previous(const std::vector<ItemIdentity>& windows,
                                     const std::optional<ItemIdentity>& active) {
    if (windows.empty()) {
        return std::nullopt;
    }
    const auto index = indexOf(windows, active);
    if (!index) {
        return windows.back();
    }
    return windows[(*index + windows.size() - 1) % windows.size()];
}

} // namespace vorlane::GroupClickCycle
