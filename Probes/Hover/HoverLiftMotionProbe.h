// The hover lift motion probe: on a fixture bar of five windows with the rise on, the pointer
// arriving over the middle item must lift its content through intermediate places to a peak
// clearly above rest, and its leaving must let it fall back the same way, as the presentation of
// the bar's own item view shows it while the glide runs.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view hoverLiftMotionVariable = "VORLANE_PROBE_HOVER_LIFT_MOTION";
inline constexpr std::string_view hoverLiftMotionTag = "HOVER-LIFT-MOTION-1";

namespace HoverLiftMotionProbe {

struct Outcome {
    bool passed = false;
    // The verdict line, "OK HOVER-LIFT-MOTION-1 ..." or "FAIL ...".
    std::string line;
};

// The verdict over the rest offset and the rise and fall samples: a rise and a fall of more than
// half a point, each through at least two places strictly between; samples that all fall in one
// quarter point measured nothing, which fails as unmeasured.
Outcome verdict(double rest, const std::vector<double>& rise, const std::vector<double>& fall);

} // namespace HoverLiftMotionProbe

void runHoverLiftMotionProbe(const ProbeRun& run);

} // namespace vorlane::probes
