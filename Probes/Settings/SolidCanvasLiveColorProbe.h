// The solid canvas live color check: on the inert fixture bar, the materials settings naming the
// solid form and a color make the bar wear a canvas page whose body carries that color; a second
// color reaches the same page with no new surface built; a solid color pinned on the bar is drawn
// in its own color.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view solidCanvasVariable = "VORLANE_PROBE_SOLID_CANVAS_LIVE_COLOR";

// The text a page reports for a color: each of red, green and blue clamped to 0...1, times 255,
// rounded half away from zero; "rgb(r, g, b)" at full alpha, else "rgba(r, g, b, alpha)".
std::string cssColorText(double red, double green, double blue, double alpha);

// Starts the probe as a task; it ends the process (0 or 1). Main thread only.
void runSolidCanvasLiveColorProbe(const ProbeRun& run);

} // namespace vorlane::probes
