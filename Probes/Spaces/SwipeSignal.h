// Which signals come with a desktop change, and how long before or after the bar's own Space
// service hears of it: the reference is the desktop change that service observes; the other
// candidates are the workspace's and the window server's announcements and global input events
// where this desktop has them. A person (or the lane's stage) switches desktops once while the
// check listens for up to 20 s; the check then reports each candidate's first firing, goes back
// to the desktop it started on and passes when the reference fired. It builds no bar.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view swipeSignalRequestLine =
    "SWIPE SIGNAL PROBE: perform ONE real four-finger trackpad swipe between two desktops now "
    "(or switch desktops as you usually do). Waiting up to 20s for "
    "activeSpaceDidChangeNotification "
    "as the completion reference.";

// A candidate's report after its label: NOT-FIRED, FIRED with no reference, or FIRED with its
// lead on the reference, truncated toward zero to whole milliseconds ("ahead of" when it came
// first, "simultaneous with" within the millisecond, "behind" after).
std::string candidateReport(std::optional<std::chrono::steady_clock::time_point> fired,
                            std::optional<std::chrono::steady_clock::time_point> reference);

void runSwipeSignalProbe(const ProbeRun& run);

} // namespace vorlane::probes
