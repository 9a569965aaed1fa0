// Whether the window observer the screen-space reserve rests on works against a real window of
// another application: a freshly spawned fixture editor window is a standard window with a
// window number, its full-screen state and size can be read, an observer of window resizes
// registers on its application, and writing a new size is told to that observer within 5 s. The
// spawned editor is ended afterwards; no bar is built. One "PROBE " line per criterion, then the
// verdict line.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view reserveObserverVariable = "VORLANE_PROBE_RESERVE_OBSERVER";

namespace ReserveObserverChecks {

inline constexpr std::string_view spawnCriterion = "reserve-observer-spawn";
inline constexpr std::string_view subroleCriterion = "reserve-observer-subrole";
inline constexpr std::string_view fullscreenCriterion = "reserve-observer-fullscreen-read";
inline constexpr std::string_view sizeCriterion = "reserve-observer-size-read";
inline constexpr std::string_view registerCriterion = "reserve-observer-register";
inline constexpr std::string_view callbackCriterion = "reserve-observer-callback";

// What the observer's callback leaves for the probe to read. A notice counts only once the size
// the write starts from is known, and only when the window's size then differs from it: a notice
// of the window manager's own placement, one told before the write, or one that changed nothing
// never passes for the write's.
struct ResizeSignalBox {
    std::optional<platform::Size> before;
    bool fired = false;

    // One notice, with the size read when it was told (none when it could not be read).
    void notice(const std::optional<platform::Size>& now);
};

// "(width, height)" with both numbers written as doubles: "(500.0, 400.0)".
std::string sizeText(platform::Size size);
// "Optional(true)", "Optional(false)" or "nil".
std::string optionalTruthText(const std::optional<bool>& value);
// "resize write error <code>, before <size> target <size>".
std::string callbackDetail(int writeError, platform::Size before, platform::Size target);
// "RESERVE-OBSERVER PROBE: OK", or "RESERVE-OBSERVER PROBE: FAIL " and the failed criteria
// joined by ",".
std::string verdictLine(const std::vector<std::string>& failures);

} // namespace ReserveObserverChecks

// The probe's entry; the run ends the process.
void runReserveObserverProbe(const ProbeRun& run);

} // namespace vorlane::probes
