// The no-surface visual parity probe: a fixture bar wearing the "no-surface" material (the bar
// draws no background of its own) is captured as the window server composes its window, and the
// picture is written as a PNG for a comparison made outside the program. The probe itself
// judges that nothing of a surface was drawn: no fill installed, and the picture see-through
// everywhere outside the item frames.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view noSurfaceVisualParityVariable =
    "VORLANE_PROBE_NOSURFACE_VISUAL_PARITY";
inline constexpr std::string_view noSurfaceVisualParityPathVariable =
    "VORLANE_PROBE_NOSURFACE_VISUAL_PARITY_PATH";
inline constexpr std::string_view noSurfaceVisualParityTag = "NOSURFACE-VISUAL-PARITY";
// The picture's name in the private folder made when the path variable is unset.
inline constexpr std::string_view noSurfaceVisualParityFileName = "nosurface-visual-parity.png";

namespace NoSurfaceVisualParityProbe {

// What the capture showed of a surface.
struct SurfaceReading {
    // The installed surface draws a fill of its own.
    bool fillInstalled = false;
    // The captured pixels outside every item frame, and how many of them are not opaque; none
    // when the capture's pixels could not be counted.
    std::int64_t outsidePixels = 0;
    std::optional<std::int64_t> translucentOutside;
};

// No fill installed, and every pixel outside the item frames (at least one) see-through.
bool noSurfaceDrawn(const SurfaceReading& reading);

// "wrote <width>x<height> to <path> noSurfaceDrawn=<b> fillInstalled=<b> translucentOutside=<n>/
// <outside>" ("none" for a count that could not be made).
std::string detail(int width, int height, const std::string& path, const SurfaceReading& reading);

} // namespace NoSurfaceVisualParityProbe

// Starts the probe's task, which ends the process.
void runNoSurfaceVisualParityProbe(const ProbeRun& run);

} // namespace vorlane::probes
