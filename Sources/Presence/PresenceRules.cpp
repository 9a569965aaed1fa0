// The bar's presence rules.
#include "Sources/Presence/PresenceRules.h"

#include <algorithm>

namespace vorlane {

// Decides how the bar shows itself: presenceContext() classifies the Space, resolvedPresenceMode()
// picks the mode for that context, presenceApplyAction() turns the two into an action, and
// presenceShouldReapply() tells whether that action has to be applied again. The functions keep no
// state, so the caller holds the last applied values.
PresenceContext presenceContext(const std::optional<std::string>& physicalSpace,
                                const std::vector<FullscreenWindow>& fullscreenWindows) {
    if (!physicalSpace) {
        return PresenceContext::normal;
    }
    const bool occupied =
        std::ranges::any_of(fullscreenWindows, [&](const FullscreenWindow& window) {
            return window.spaceID == *physicalSpace;
        });
    return occupied ? PresenceContext::fullscreen : PresenceContext::normal;
}

BarPresenceMode resolvedPresenceMode(PresenceContext context, BarPresenceMode normalMode,
                                     BarPresenceMode fullscreenMode) {
    return context == PresenceContext::fullscreen ? fullscreenMode : normalMode;
}

PresenceApplyAction presenceApplyAction(PresenceContext context, BarPresenceMode mode) {
    switch (mode) {
    case BarPresenceMode::alwaysShown:
        return PresenceApplyAction::alwaysShown;
    case BarPresenceMode::autoHide:
        return PresenceApplyAction::autoHide;
    // Only this mode splits by context, so it leaves the switch for the choice below.
    case BarPresenceMode::neverShown:
        break;
    }
    return context == PresenceContext::fullscreen ? PresenceApplyAction::neverShownFullscreen
                                                  : PresenceApplyAction::neverShownNormal;
}

bool presenceShouldReapply(PresenceContext context, BarPresenceMode mode,
                           std::optional<PresenceContext> lastAppliedContext,
                           std::optional<BarPresenceMode> lastAppliedMode) {
    if (!lastAppliedMode || *lastAppliedMode != mode) {
        return true;
    }
    // The context changes the action only for neverShown. Going from normal to fullscreen under
    // autoHide gives false, under neverShown true; an absent last context also counts as
    // different.
    return mode == BarPresenceMode::neverShown && lastAppliedContext != context;
}

} // namespace vorlane
