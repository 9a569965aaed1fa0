// What a probe's entry is handed and how it is named, below every probe area so that a probe
// declares its entry without the tables that list every probe; with the checks of a run's screen
// and output that probes and the router share.
#pragma once

#include "Platform/Applications/ApplicationDirectory.h"
#include "Platform/Desktop/Accessibility.h"
#include "Platform/Desktop/DesktopServices.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Screens.h"
#include "Probes/Kit/ProbeReport.h"
#include "Vorlane/Shell/ProbeLaunch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform {
class Executor;
}

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

// What a probe's entry is handed.
struct ProbeRun {
    ProbeLaunch launch;
    ProbeOutput output;
    platform::Executor* executor = nullptr;
    // The desktop the program chose (empty where a test gives none).
    platform::DesktopServices desktop;
    // Its installed applications where the desktop brings its own (the simulated one); null: the
    // desktop entries of the environment.
    std::shared_ptr<platform::ApplicationDirectory> applications;
    // Where the desktop announces the launches it makes itself (the live one): wraps a directory
    // so its launches go through the desktop. Empty where the desktop announces them anyway.
    std::function<std::shared_ptr<platform::ApplicationDirectory>(
        std::shared_ptr<platform::ApplicationDirectory>)>
        launchingThroughDesktop;
    // The entry's tag, as its final line names it.
    std::string tag;
    // The accepted frame of a frame row.
    std::optional<std::string> frame;
    // The running bar's controller, for the hooks that start beside it: read through the
    // inspection, driven through the driving port.
    std::shared_ptr<BarController> bar;
    // Asks an application of the desktop whether it still answers, as the bar's unresponsiveness
    // monitor does; null where the desktop gives none.
    std::shared_ptr<platform::ResponsivenessProbe> responsiveness;
    // The application delegate's settings verb, for the hooks beside the running bar: opening
    // its settings window, which the inspection and the driving port then reach as the bar's.
    // Empty where no delegate gives it.
    std::function<void()> openSettings;
};

// Runs one probe and ends the process with its status.
using ProbeEntryFunction = void (*)(const ProbeRun& run);

struct ProbeEntry {
    std::string_view tag;
    // Null: the probe is not built yet.
    ProbeEntryFunction run = nullptr;
};

// Only the exact value "1" of VORLANE_PROBE_ALLOW_ONSCREEN lets a probe show anything on a real
// screen.
bool probeAllowsOnscreen(const ProbeLaunch& launch);
// Whether the rectangle (global coordinates) meets the frame of at least one screen.
bool rectIntersectsAnyScreen(const platform::Rect& rect,
                             const std::vector<platform::Screen>& screens);
bool rectIntersectsAnyScreen(const platform::Rect& rect, const platform::Screens& screens);

// The output a probe gets on a desktop that ends its processes in a way of its own (the simulated
// one, whose process identifiers name the applications it stages, never processes of this
// machine): ending one goes that way and never sends a signal. Without one (the live desktop)
// the output is unchanged.
ProbeOutput probeOutputFor(ProbeOutput output,
                           const std::function<bool(std::int32_t pid)>& endProcess);

struct ProbeServices {
    ProbeOutput output;
    platform::Executor* executor = nullptr;
    // The desktop the program chose, which probes read instead of opening one of their own.
    platform::DesktopServices desktop;
    // Its installed applications where the desktop brings its own; null otherwise.
    std::shared_ptr<platform::ApplicationDirectory> applications;
    // How the program's choice of desktop ends one of its processes, where that desktop has a way
    // of its own (the simulated one); empty otherwise.
    std::function<bool(std::int32_t pid)> endProcess;
    // As ProbeRun's.
    std::function<std::shared_ptr<platform::ApplicationDirectory>(
        std::shared_ptr<platform::ApplicationDirectory>)>
        launchingThroughDesktop;
    // As ProbeRun's.
    std::shared_ptr<platform::ResponsivenessProbe> responsiveness;
};

} // namespace vorlane::probes
