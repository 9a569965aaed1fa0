// Bars that probes build beside (or instead of) the user's: the program's own composition, every
// store, registry, coordinator and maker as the program builds them, with only the window, Space
// and application services replaced by the probe's. The rest of the shell's live services come
// from the program's base (Vorlane/Wiring/ProgramBarBase.h), so a probe's bar differs from the
// program's in those three services and nothing else.
#pragma once

#include "Engine/Geometry/ScreenMetrics.h"
#include "Probes/Seam/BarHandle.h"
#include "Vorlane/Wiring/ProgramBarBase.h"

#include <functional>
#include <memory>

namespace vorlane::probes {

// What a probe's bar is made over: its screen, the three services, the action that opens the
// settings and the chrome-change action, besides the base.
struct ProbeBarParts {
    ScreenMetrics screen;
    std::shared_ptr<WindowService> windows;
    std::shared_ptr<SpaceService> spaces;
    std::shared_ptr<AppService> apps;
    std::function<void()> openSettings;
    std::function<void()> onChromeChange;
};

// A complete controller, not started, over the base with the three services replaced and the
// program's makers; the stores read what their redirections name at this moment. Null when a
// service is missing or the base carries no executor.
std::shared_ptr<BarController> createProbeBarController(ProgramBarBase base, ProbeBarParts parts);

} // namespace vorlane::probes
