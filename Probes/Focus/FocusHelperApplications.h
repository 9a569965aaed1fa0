// The disposable helper applications the live focus probes act on: fresh Fixture Editor
// instances through the shared launch loop (a File > New window that resolves with a window
// number, with retries), a fresh Fixture Capped instance where a probe needs a second
// application or a window with a size clamp, and the hidden states of the running applications.
#pragma once

#include "Engine/Surface/GrantGateway.h"
#include "Hosting/Services/WindowControl.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Screens.h"
#include "Probes/Kit/DisposableWindowSpawner.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Kit/SharedProbeRoutines.h"
#include "Probes/Support/WindowControlProbeSupport.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// The application with a window that may not grow past 400 by 300.
inline constexpr std::string_view cappedBundleID = "app.vorlane.fixture.capped";

// How often a fresh capped instance's window is looked for, and the pause between two looks.
struct HelperWindowLookups {
    int count = 13;
    platform::Duration pause = std::chrono::milliseconds(250);
};

// What a run is handed; copies share the spawner's memory of its instances.
struct FocusHelperServices {
    LiveDesktop live;
    DisposableWindowSpawner spawner;
    EditorWindowSteps<ProbeWindowHandle> steps;
    platform::Executor* executor = nullptr;
    // Where the launch loop's progress lines go.
    std::ostream* progress = nullptr;
    std::shared_ptr<const GrantPreflightReading> grants;
    ProbeOutput output;
    // This program's process: never hidden, never a helper.
    std::int32_t selfPID = 0;
    // The screens the main screen is read from; null: there is none.
    std::shared_ptr<platform::Screens> screens;
};

// Over the run's desktop, launching through its installed applications (the desktop entries of
// the environment when the run has none), with the live grant reading, this process, the
// screens the toolkit reports and the run's output (the launch loop's progress lines too).
FocusHelperServices focusHelperServices(const ProbeRun& run);

// A fresh editor instance with a genuine window (the shared launch loop).
platform::Task<std::optional<DisposableEditorWindow<ProbeWindowHandle>>>
spawnFocusEditorHelper(FocusHelperServices services);

// A fresh capped instance and its first window with a window number: looked for once the
// instance came up, `lookups.count` times with `lookups.pause` between (by default at once and
// every 250 ms for 3 s). An instance whose window never resolved is ended before the answer
// (none).
platform::Task<std::optional<DisposableEditorWindow<ProbeWindowHandle>>>
spawnCappedHelper(FocusHelperServices services, HelperWindowLookups lookups = {});

// Whether the application running as `pid` is hidden; none when no application runs as `pid`.
std::optional<bool> runningHiddenState(const platform::Workspace& workspace, std::int32_t pid);
// The running applications that are hidden.
std::set<std::int32_t> hiddenApplicationPIDs(const platform::Workspace& workspace);

// The detail of one hidden-state reading: "true" or "false", and for a helper that no longer
// runs "false (helper not running)", which never passes as shown.
std::string hiddenText(const std::optional<bool>& hidden);

// The main screen's frame in the element tree's coordinates (origin at the top left of the
// primary screen, y down), which window positions and sizes are read and written in; none
// without a screen.
std::optional<platform::Rect> mainScreenFrameTopLeft(const platform::Screens* screens);

// Ends every helper of the list, in its order, through the spawner (asked to quit, forced when it
// has not ended 2 s later); helpers already gone are skipped.
platform::Task<void> endHelpers(FocusHelperServices services, std::vector<std::int32_t> pids);

} // namespace vorlane::probes
