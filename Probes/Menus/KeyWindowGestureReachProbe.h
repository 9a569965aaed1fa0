// The bar's keyboard and peek gestures must answer while another program is in front (a monitor
// of other programs' events sees them) and while a window of our own holds the keyboard focus
// (only this program's own event monitors see them then). For the keyboard-access entry, the
// held-modifier peek and the hover peek the probe dispatches a real event to a key window of its
// own, then calls what the desktop-wide monitor runs, and requires both to work; it also checks
// that the user's configuration and bar-state files stay as they were.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Screens.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::platform {
class Executor;
class TitledWindow;
} // namespace vorlane::platform

namespace vorlane::probes {

inline constexpr std::string_view keyWindowGesturesVariable = "VORLANE_PROBE_KEY_WINDOW_GESTURES";
inline constexpr std::string_view keyWindowGesturesTag = "KEY-WINDOW-GESTURES";

// The probe's entry: starts the run on the main executor; the run ends the process.
void runKeyWindowGestureReachProbe(const ProbeRun& run);

// Up to six attempts, 900 ms apart, to give the window the keyboard focus: the program asks to
// be activated, and the window, when on-screen running is allowed or it lies on no screen, asks
// for the focus and comes to the front. True as soon as it holds the focus after a wait.
platform::Task<bool> activateProbeKeyWindow(platform::TitledWindow& window,
                                            platform::Executor& executor, bool allowsOnscreen,
                                            std::vector<platform::Screen> screens);

// The clean-up other probes call after keeping their stores in `folder`: the store redirections
// go back to what they were before the latest isolation (never to none, which would point the
// stores at the user's own files), then the folder is removed; a failure to remove is ignored.
void removeKeyWindowProbeScratchStore(const std::filesystem::path& folder);

// The lines and points the run is judged by.
namespace key_window_gestures {

// "PROBE key-window-achieved: YES (...)", or the NO form naming the blind spot and whether the
// program is active.
std::string achievedLine(bool achieved, bool applicationActive);
// The final line and exit status: OK with status 0 without failures, else the failed criteria
// joined by commas, status 1.
std::pair<std::string, int> verdict(const std::vector<std::string>& failures);
// The FAIL line of a run whose bar drew no item of the program's own identifier.
std::string voidLine(std::string_view bundleID, const std::vector<std::string>& renderedIdentities);
// Where the pointer goes to leave the bar: 400 points below the item at its horizontal middle,
// or, when that lies on no screen (a bar at the bottom edge, where the pointer would stop at the
// edge, over the bar), 400 points above it.
platform::Point offBarPoint(const platform::Rect& subject,
                            const std::vector<platform::Screen>& screens);

} // namespace key_window_gestures

} // namespace vorlane::probes
