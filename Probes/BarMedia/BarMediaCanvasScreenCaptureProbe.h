// The bar media canvas capture probe: it picks real files through the settings window's pick
// path on a started fixture bar, lets the settings coordinator install the media canvas on the
// bar's panel, and checks what the panel shows off a real screen and what the page draws from
// inside: the fill modes draw differently, refusals change nothing, unreadable and undecodable
// media fall back to the floor. Every capture reading is unmeasured unless the launch allows
// on-screen driving and the panel stands uncovered.
#pragma once

#include "Engine/Configuration/BarMaterial.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Stores/StoreProbeBar.h"
#include "Vorlane/Background/MediaPick.h"
#include "Vorlane/Shell/ProbeLaunch.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view barMediaCanvasCaptureVariable =
    "VORLANE_PROBE_BAR_MEDIA_CANVAS_CAPTURE";
inline constexpr std::string_view barMediaCanvasCaptureDirVariable =
    "VORLANE_PROBE_BAR_MEDIA_CANVAS_CAPTURE_DIR";
inline constexpr std::string_view barMediaCanvasCaptureTag = "BAR-MEDIA-CANVAS-CAPTURE";
// The scratch root's and the Space's name.
inline constexpr std::string_view barMediaCanvasCaptureName = "bar-media-canvas-capture";

// Whether the launch asks for the probe: the variable is present, whatever its value.
bool barMediaCanvasCaptureProbeRequested(const ProbeLaunch& launch);

// The fixture bar: a started controller over the drag-probe stand-ins with no windows and the
// Space "probe.space.bar-media-canvas-capture", its stores in a new scratch root and an asset
// store of its own on the root's "assets"; on the primary screen's frames, moved far off every
// screen unless the launch allows on-screen driving. None when it cannot be built.
std::optional<StoreProbeBar> makeCanvasCaptureProbeBar(const ProbeRun& run);

// Runs every leg in order and ends the process with 0 (every criterion held) or 1.
void runBarMediaCanvasCaptureProbe(const ProbeRun& run);

// ---- Texts ----

// The outcome as its case name and, for a case with values, the labelled values:
// "adopted(hash: …, wasAlreadyHeld: false)", "oversized(pixelWidth: 4000, pixelHeight: 3100)",
// "undrawable" …
std::string pickOutcomeText(const BarMediaPickOutcome& outcome);
// "leg-b-<first>-and-<second>-draw-differently".
std::string drawDifferentlyCriterion(MediaFill first, MediaFill second);
// "leg-b-<mode>-mode-was-captured-off-a-real-screen".
std::string modeCapturedCriterion(MediaFill mode);
// The OK line's text after the tag, naming the hash the fixture pick adopted.
std::string canvasCaptureVerdictText(const std::string& adoptedHash);
// The failure summary and the FAIL line for the failed names, in order.
std::string canvasCaptureFailureSummary(const std::vector<std::string>& failures);
std::string canvasCaptureFailLine(const std::vector<std::string>& failures);

} // namespace vorlane::probes
