// Choosing between activation and the overview for a switch to a full-screen Space.
#include "Hosting/World/FullscreenSwitchActivationPolicy.h"

#include <algorithm>

namespace vorlane::FullscreenSwitchActivationPolicy {

Decision Decision::activateWindow(WindowInfo window, bool focusWindowFirst) {
    return Decision(ActivateWindow{std::move(window), focusWindowFirst});
}

Decision Decision::missionControl() {
    return Decision(MissionControl{});
}

Decision decision(const std::vector<FullscreenWindow>& fullscreenWindows,
                  const std::string& targetSpaceID, bool activationEnabled) {
    // An empty list or disabled activation settles it before any window is looked up.
    if (!activationEnabled || fullscreenWindows.empty()) {
        return Decision::missionControl();
    }
    // When several windows are listed on the target Space, the first in list order is the one
    // activated.
    const auto onTarget =
        std::find_if(fullscreenWindows.begin(), fullscreenWindows.end(),
                     [&](const FullscreenWindow& entry) { return entry.spaceID == targetSpaceID; });
    if (onTarget == fullscreenWindows.end()) {
        return Decision::missionControl();
    }
    // Counts over all listed Spaces and includes the target window itself, so 1 means its
    // application has no other full-screen window. From 2 on, activating the application does not
    // by itself single out this window, hence the request to focus it first.
    const auto sameOwner = std::count_if(
        fullscreenWindows.begin(), fullscreenWindows.end(), [&](const FullscreenWindow& entry) {
            return entry.window.ownerBundleID == onTarget->window.ownerBundleID;
        });
    return Decision::activateWindow(onTarget->window, sameOwner >= 2);
}

} // namespace vorlane::FullscreenSwitchActivationPolicy
