// The desktop checks that need what this window server does not have: a desktop of its own for
// a full-screen window, a system dock with application icons, a stream of desktop-swipe gesture
// events. Each ends with its UNMEASURED line and status 2 before it spawns or reads anything, so
// no helper is ever started and no pid is ever signalled.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view noFullscreenDesktopReason =
    "this window server makes no Space for a full-screen window";
inline constexpr std::string_view noSystemDockReason = "this desktop has no system dock";
inline constexpr std::string_view noSwipeStreamReason =
    "no desktop-swipe gesture stream on this window server";

// Whether a window goes into full screen by getting a desktop of its own, whether the system
// dock's icon follows it there, and whether two such windows keep theirs apart.
void runFullscreenProbe(const ProbeRun& run);
void runDockFullscreenProbe(const ProbeRun& run);
void runDockMultiFullscreenProbe(const ProbeRun& run);
// Whether a desktop swipe announces itself while it is still in progress.
void runSwipeProgressProbe(const ProbeRun& run);

} // namespace vorlane::probes
