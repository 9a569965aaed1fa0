// The click cycle over a group's windows.
#include "Hosting/Interaction/GroupClickCycle.h"

#include "Engine/Model/ItemIdentityForms.h"

#include <algorithm>
#include <set>

namespace vorlane::GroupClickCycle {

namespace {

// Steps through lists of windows and builds the lists to step through. A list from
// userGroupWindows or applicationWindows can be handed to next or previous, which look up the
// active window in it and wrap at the ends. Both builders share windowsOf for filtering and
// ordering, and no position is remembered between calls: each step starts from the active window
// it is given.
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

// The open windows of the applications, by their identity text.
std::vector<ItemIdentity> windowsOf(const std::set<std::string>& applications,
                                    const std::vector<WindowInfo>& windows) {
    std::vector<ItemIdentity> listed;
    for (const auto& window : windows) {
        if (applications.contains(window.ownerBundleID)) {
            listed.push_back(window.identity);
        }
    }
    // Sorting by token makes the cycle independent of the order the windows arrive in; without it,
    // a reordered input could make a step skip or repeat windows.
    std::ranges::sort(listed, {}, &ItemIdentity::token);
    return listed;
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
    // With three windows and the last one active, (2 + 1) % 3 gives 0, the first. The empty check
    // above keeps the divisor from being zero.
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
    // The size is added before 1 is taken away because the index is unsigned. For the first of
    // three windows, (0 + 3 - 1) % 3 gives 2, the last, where 0 - 1 would wrap to a huge number.
    return windows[(*index + windows.size() - 1) % windows.size()];
}

std::vector<ItemIdentity> userGroupWindows(const std::optional<ItemIdentity>& active,
                                           const std::vector<UserGroupRecord>& groups,
                                           const std::vector<WindowInfo>& windows) {
    const auto activeApplication = active ? namedApplication(*active) : std::nullopt;
    if (!activeApplication) {
        return {};
    }
    // The active application is known to be present here, so a member that names no application
    // cannot match it.
    const auto holdsActive = [&](const UserGroupRecord& group) {
        return std::ranges::any_of(group.memberIdentities, [&](const ItemIdentity& member) {
            return namedApplication(member) == activeApplication;
        });
    };
    // When several groups hold the application, only the first one's members count.
    const auto group = std::ranges::find_if(groups, holdsActive);
    if (group == groups.end()) {
        return {};
    }
    // The set merges members of the same application, and members that name none are skipped.
    std::set<std::string> applications;
    for (const auto& member : group->memberIdentities) {
        if (auto application = namedApplication(member)) {
            applications.insert(std::move(*application));
        }
    }
    return windowsOf(applications, windows);
}

std::vector<ItemIdentity> applicationWindows(const std::optional<ItemIdentity>& active,
                                             const std::vector<WindowInfo>& windows) {
    auto activeApplication = active ? namedApplication(*active) : std::nullopt;
    if (!activeApplication) {
        return {};
    }
    return windowsOf({std::move(*activeApplication)}, windows);
}

} // namespace vorlane::GroupClickCycle
