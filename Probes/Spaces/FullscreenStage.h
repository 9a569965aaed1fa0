// Single acts on the live desktop for an outside driver (a test script), one per launch, chosen
// by the value of VORLANE_FULLSCREEN_STAGE: a click or a right click at a screen point, a pointer
// move, a switch to a desktop, and a dump of the desktops as the bar's Space service sees them.
// No bar is built; the pointer acts reach whatever lies at the point (a bar another process runs,
// say). Putting a window into a full-screen desktop of its own and out again ("enter", "exit")
// needs a window server that makes one, which this one does not: both end UNMEASURED with
// status 2 before they read any variable, so no process is ever signalled.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view fullscreenStageVariable = "VORLANE_FULLSCREEN_STAGE";
inline constexpr std::string_view noFullscreenSpaceStageReason =
    "this desktop makes no Space for a full-screen window";
// How long a switch has to show its desktop, and the pause after a seeding visit's switches.
inline constexpr int stageSwitchSeconds = 10;
inline constexpr int stageSettleMilliseconds = 500;

// A coordinate of the whole text in the C locale (decimal or exponent form, no blank before or
// after): none for anything else, and for a value that is not finite, which no screen holds.
std::optional<double> parseStageCoordinate(const std::optional<std::string>& text);
// A decimal fraction with at least one fractional digit ("500.0", "12.25").
std::string stageCoordinateText(double value);

void runFullscreenStage(const ProbeRun& run);

} // namespace vorlane::probes
