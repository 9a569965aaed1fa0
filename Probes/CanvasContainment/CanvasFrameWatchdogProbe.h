// The frame watchdog's launch-time check on a real bar over scratch stores: every shipped kind
// (shader, image, video) stays healthy under the watchdog, a page whose animation frames never
// run trips it and loses its surface, resuming builds a fresh page that draws, a concealed frozen
// page never trips and never counts, a picked SVG is read only when tiled, and with the watchdog
// switched off a frozen page stays up. The checks are driven by hand at fixed moments (the
// watchdog's own loop is stopped), so each reading is one the probe chose.
#pragma once

#include "Engine/Rendering/CanvasFrameWatchdog.h"
#include "Probes/BarMedia/CanvasCaptureKit.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/BarReadings.h"
#include "Vorlane/Shell/ProbeLaunch.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view canvasFrameWatchdogVariable =
    "VORLANE_PROBE_CANVAS_FRAME_WATCHDOG";
inline constexpr std::string_view canvasFrameWatchdogTag = "CANVAS-FRAME-WATCHDOG";

// The kinds leg a shows, in order.
inline constexpr std::array<std::string_view, 3> watchdogProbeKinds{"shader", "image", "video"};

// The script that stops a page's animation frames while its view stays live, and the read of the
// page's frame counter (the frames since the previous read, which zeroes the count).
inline constexpr std::string_view freezeCanvasPageScript =
    "window.requestAnimationFrame = function () { return 0; };";
inline constexpr std::string_view readWatchdogFramesScript =
    "return window.__vorlaneReadWatchdogFrames ? window.__vorlaneReadWatchdogFrames() : 0";

inline constexpr std::string_view watchdogOffscreenReason =
    "no on-screen compositor, set VORLANE_PROBE_ALLOW_ONSCREEN=1 to drive it";

bool canvasFrameWatchdogProbeRequested(const ProbeLaunch& launch);

// The "image" fixture: a 24 x 16 PNG filled with the opaque sRGB colour (0.3, 0.6, 0.9); none
// when the encoding fails.
std::optional<std::vector<std::uint8_t>> makeWatchdogProbeImageFixture();
// Leg e's SVG: one 100 x 100 rect whose opacity a SMIL animation drives for ever.
std::vector<std::uint8_t> watchdogProbeSvgFixture();

// A frame reading's answer (JSON) as a count: its integer part when it is a finite number, else
// 0 (a read that threw or answered anything else counted no frames).
std::int64_t watchdogFramesFromAnswer(const std::optional<std::string>& answerJson);

// Leg a's verdict for one kind. `installedKey` is the watch key of the kind's fixture when it was
// pinned, none when it could not be installed (then the state left by the previous kind is not
// judged). The kind stays healthy only when the first check started watching its canvas, the
// second still watches it, and that measured check counted no miss: a single check can never
// trip, so the run of misses is what shows a page that fell short.
LegCriterion watchdogKindHealthCriterion(std::string_view kind,
                                         const std::optional<std::string>& installedKey,
                                         const std::optional<std::string>& watchedAtFirstCheck,
                                         const std::optional<std::string>& watchedAtSecondCheck,
                                         const CanvasFrameWatchdogAccumulator& accumulator);

// Leg e's two criteria over the identity the watchdog gives the pinned picture (none: the
// background has no identity).
LegCriterion
svgFillUnmeasuredCriterion(const std::optional<inspection::CanvasWatchTargetReading>& identity);
LegCriterion
svgTileMeasuredCriterion(const std::optional<inspection::CanvasWatchTargetReading>& identity);

// "watchdogPausedLabel=" and the label, or "nil".
std::string pausedLabelDetail(const std::optional<std::string>& label);

// The verdict of a run: the summary lines (failures, then unmeasured criteria), its exit status,
// and the final line's detail. A failed leg fails the run; a leg the stage could not measure
// fails nothing, so a run with legs measured OK and others unmeasured passes and lists them,
// and one that measured nothing ends UNMEASURED with status 2.
struct CanvasFrameWatchdogVerdict {
    std::vector<std::string> summaryLines;
    bool passed = false;
    int status = 1;
    std::string detail;

    // "OK CANVAS-FRAME-WATCHDOG <detail>", "FAIL ..." or "UNMEASURED ...".
    std::string finalLine() const;
};
CanvasFrameWatchdogVerdict canvasFrameWatchdogVerdict(const std::vector<std::string>& failures,
                                                      const std::vector<std::string>& unmeasured,
                                                      bool measuredAnything = true);

void runCanvasFrameWatchdogProbe(const ProbeRun& run);

} // namespace vorlane::probes
