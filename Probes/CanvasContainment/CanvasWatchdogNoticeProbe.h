// The status menu's rows after the frame watchdog paused a canvas, drawn as an image without a
// bar: the notice text as the status menu builds it for "your shader", the resume row in the
// link colour, written as a PNG to the path the operator names.
#pragma once

#include "Hosting/Stores/StatusMenuNotice.h"
#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view canvasWatchdogNoticeVariable =
    "VORLANE_PROBE_CANVAS_WATCHDOG_NOTICE";
inline constexpr std::string_view canvasWatchdogNoticePngVariable =
    "VORLANE_PROBE_CANVAS_WATCHDOG_NOTICE_PNG";
inline constexpr std::string_view canvasWatchdogPausedLabel = "your shader";

// What the status menu says when nothing is wrong but the watchdog paused the canvas.
std::vector<StatusMenuNotice> canvasWatchdogNoticeRows();

// The verdict's last words: the last row's title, "none" without rows.
std::string lastNoticeRowTitle(const std::vector<StatusMenuNotice>& rows);

void runCanvasWatchdogNoticeProbe(const ProbeRun& run);

} // namespace vorlane::probes
