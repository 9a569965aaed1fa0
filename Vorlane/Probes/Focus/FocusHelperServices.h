// What the two probes of focus mode that act on disposable editor instances share: the live
// services they build for themselves over the desktop the program chose (no bar), the end of the
// instances they launched, the hidden-state reading of a helper that may have quit, and the text
// forms of their details.
#pragma once

#include "Engine/Surface/GrantGateway.h"
#include "Hosting/Probes/WindowControlProbeSupport.h"
#include "Hosting/Services/WindowControl.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Screens.h"
#include "Vorlane/Probes/Kit/DisposableWindowSpawner.h"
#include "Vorlane/Probes/Kit/SharedProbeRoutines.h"
#include "Vorlane/Probes/ProbeReport.h"
#include "Vorlane/Probes/ProbeTable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// What a run is handed; copies share the spawner's memory of its instances.
struct FocusHelperServices {
    LiveDesktop live;
    std::shared_ptr<const GrantPreflightReading> grants;
    DisposableWindowSpawner spawner;
    EditorWindowSteps<ProbeWindowHandle> steps;
    platform::Executor* executor = nullptr;
    ProbeOutput output;
    // This program's process: never hidden, never a helper.
    std::int32_t selfPID = 0;
    // The screens the main screen is read from; null: there is none.
    std::shared_ptr<platform::Screens> screens;
};

// The program's: the chosen desktop with its own enumerations, the live grant reading, launches
// through the run's installed applications (the desktop entries of the environment when the run
// has none), this process and the screens the toolkit reports.
FocusHelperServices focusHelperServices(const ProbeRun& run);

// What the workspace tells of one helper's hidden state: absent when no application runs under
// its identifier any more.
std::optional<bool> helperHidden(const platform::Workspace& workspace, std::int32_t pid);

// The detail of one hidden-state reading: "true" or "false", and for a helper that no longer
// runs "false (helper not running)", which never passes as shown.
std::string hiddenText(const std::optional<bool>& hidden);

// "(1440.0, 900.0)": each number with its fractional part.
std::string focusPairText(double first, double second);
std::string focusSizeText(const platform::Size& size);
std::string focusPointText(const platform::Point& point);
// "(0.0, 0.0, 1440.0, 900.0)".
std::string focusRectText(const platform::Rect& rect);
// The names joined by "," (no blank).
std::string joinedFailures(const std::vector<std::string>& names);

// The main screen's frame in the element tree's coordinates (origin at the top left of the
// primary screen, y down), which window positions and sizes are read and written in; none
// without a screen.
std::optional<platform::Rect> mainScreenFrameTopLeft(const platform::Screens* screens);

// Ends every helper of the list, in its order, through the spawner (asked to quit, forced when it
// has not ended 2 s later); helpers already gone are skipped.
platform::Task<void> endHelpers(FocusHelperServices services, std::vector<std::int32_t> pids);

} // namespace vorlane::probes
