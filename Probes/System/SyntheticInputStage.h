// The synthetic input stage: a disposable window for work that drives synthetic input from
// outside the program. Launched with VORLANE_SYNTHETIC_STAGE=present it opens a fresh window of a
// new Fixture Editor instance, brings it to the front, sizes it, prints one STAGED line that
// describes it and ends the process, leaving the instance running. Launched with "teardown" and
// the STAGED values in VORLANE_STAGE_PID, VORLANE_STAGE_WINDOW_ID and
// VORLANE_STAGE_ORIGINAL_FRONTMOST it ends that instance (only while the identifier names a
// Fixture Editor instance with the start time it had when the teardown found it), then checks
// that no stage window is left, the number of desktops did not change and the editor is not left
// frontmost. Carrying the values from one launch to the other is the caller's.
#pragma once

#include "Probes/Kit/ProbeRun.h"
#include "Probes/Support/SyntheticStageVerdict.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view syntheticStageVariable = "VORLANE_SYNTHETIC_STAGE";
inline constexpr std::string_view stagePIDVariable = "VORLANE_STAGE_PID";
inline constexpr std::string_view stageWindowVariable = "VORLANE_STAGE_WINDOW_ID";
inline constexpr std::string_view stageOriginalFrontmostVariable =
    "VORLANE_STAGE_ORIGINAL_FRONTMOST";

namespace SyntheticStage {

// A decimal number with an optional leading "+" or "-" and digits only, within the signed 32-bit
// range; none otherwise (an empty or missing text included).
std::optional<std::int32_t> parsePID(const std::optional<std::string>& text);
// Digits only (an optional leading "+"), within the unsigned 32-bit range; none otherwise.
std::optional<std::uint32_t> parseWindowNumber(const std::optional<std::string>& text);

// "STAGED pid=<pid> window=<number> title=<title or nil> originalFrontmost=<id or none>".
std::string stagedLine(std::int32_t pid, std::uint32_t window,
                       const std::optional<std::string>& title,
                       const std::optional<std::string>& originalFrontmost);
// "readings: windowStillPresent=<b> spaceCount=<before>-><after> frontmost=<id or nil>
// original=<id or unknown>".
std::string readingsLine(const StageTeardownReadings& readings);
// "SYNTHETIC-STAGE TEARDOWN: OK", or "... FAIL " and the failed flags' words joined by ",", in
// the order residual-window, space-count-changed, activation-residue.
std::string teardownVerdictLine(const StageTeardownVerdict& verdict);

} // namespace SyntheticStage

// Starts the stage's task, which ends the process in every branch.
void runSyntheticStage(const ProbeRun& run);

} // namespace vorlane::probes
