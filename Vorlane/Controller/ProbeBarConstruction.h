// Bars that probes build beside (or instead of) the user's: the program's own composition, every
// store, registry, coordinator and maker as the program builds them, with only the window, Space
// and application services replaced by the probe's. The shell hands over the rest of its live
// services through the base maker once they exist, so a probe's bar differs from the program's in
// those three services and nothing else.
#pragma once

#include "Engine/Geometry/ScreenMetrics.h"
#include "Platform/Applications/ApplicationDirectory.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/BarControllerServices.h"
#include "Vorlane/Controller/ProgramFactories.h"

#include <functional>
#include <memory>
#include <optional>

namespace vorlane {

// The program's services but the three a probe replaces (whatever `services` holds for windows,
// Spaces and applications is dropped), and the inputs of the program's makers.
struct ProgramBarBase {
    BarControllerServices services;
    ProgramFactoryInputs inputs;
    // The installed applications the program launches from (the index reads the same ones);
    // null where a test gives none.
    std::shared_ptr<platform::ApplicationDirectory> applications;
};

using ProgramBarBaseMaker = std::function<std::optional<ProgramBarBase>()>;

// Installs the maker of the program's base (the shell does, once its live services exist);
// an empty one uninstalls it. Main thread only.
void setProgramBarBaseMaker(ProgramBarBaseMaker maker);
// The installed maker's answer; none without one.
std::optional<ProgramBarBase> makeProgramBarBase();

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

} // namespace vorlane
