// Which case of the bar's presence applies (a full-screen window on the Space on screen or not),
// which configured mode follows, what the bar must do, and whether to do it again after a change.
#pragma once

#include "Engine/Configuration/BarPresenceMode.h"
#include "Sources/Windows/FullscreenWindow.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlane {

enum class PresenceContext { normal, fullscreen };

enum class PresenceApplyAction {
    // Slides off its edge and comes back when the pointer reaches the edge.
    autoHide,
    // Shows at its docked place; no pointer watching.
    alwaysShown,
    // Invisible, but revealed by dwelling at the edge.
    neverShownFullscreen,
    // Withdrawn entirely; no pointer watching.
    neverShownNormal
};

// Full screen when a full-screen window occupies the Space on screen; normal otherwise, and
// always without a Space on screen.
PresenceContext presenceContext(const std::optional<std::string>& physicalSpace,
                                const std::vector<FullscreenWindow>& fullscreenWindows);

// The mode configured for the context.
BarPresenceMode resolvedPresenceMode(PresenceContext context, BarPresenceMode normalMode,
                                     BarPresenceMode fullscreenMode);

// What the bar does for the mode; only "never shown" depends on the context.
PresenceApplyAction presenceApplyAction(PresenceContext context, BarPresenceMode mode);

// Whether the mode must be applied (again): before any application, after a change of mode, and
// under "never shown" after a change of context.
bool presenceShouldReapply(PresenceContext context, BarPresenceMode mode,
                           std::optional<PresenceContext> lastAppliedContext,
                           std::optional<BarPresenceMode> lastAppliedMode);

} // namespace vorlane
