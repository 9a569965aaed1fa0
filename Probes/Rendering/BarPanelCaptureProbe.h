// A picture of the running bar: a settle delay after start-up, the bar panel's content view is
// drawn into a PNG file and one line names its size and path. A tool, not a judge: it passes
// whenever the picture was made and written, and says the bar's item population is unverifiable.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {
class BarController;
}

namespace vorlane::probes {

class ProbeReport;

inline constexpr std::string_view barCaptureVariable = "VORLANE_PROBE_BAR_CAPTURE";
inline constexpr std::string_view barCaptureSettleVariable = "VORLANE_PROBE_BAR_CAPTURE_SETTLE";
inline constexpr std::string_view barCapturePathVariable = "VORLANE_PROBE_BAR_CAPTURE_PATH";
inline constexpr std::string_view barCaptureFileName = "vorlane-panel-capture.png";
inline constexpr double defaultBarCaptureSettleSeconds = 2.0;

// The settle value read as a whole number in the C locale; 2.0 when it is absent, empty, starts
// with white space, is no number, leaves characters over, or is not finite.
double barCaptureSettleSeconds(const ProbeLaunch& launch);

// Where the picture goes: the path variable's value as it is, or the file name in a new private
// folder of the temporary folder. `refusal` says why no private folder could be made.
struct BarCapturePath {
    std::optional<std::string> path;
    std::string refusal;
};
BarCapturePath barCapturePath(const ProbeLaunch& launch);

// Draws and writes the picture, then ends the process: "BAR CAPTURE PROBE: OK size=WxH
// ax_trust=... population=UNVERIFIABLE path=..." with status 0, or one FAIL line with status 1.
void captureBarPanel(const std::shared_ptr<BarController>& bar, const ProbeLaunch& launch,
                     ProbeReport& report);

// The probe's entry, started beside the running bar: schedules the capture once, the settle
// delay from now, and returns.
void scheduleBarPanelCapture(const ProbeRun& run);

} // namespace vorlane::probes
