// With the "no-surface" material the bar draws no background of its own, yet it must still own
// its area: on a fixture bar wearing the stored configuration, the material must install a
// background view in the panel's tree, and a right press on the empty middle of the bar must hit
// no item and make the input router choose the bar's own menu, which offers Settings. The press
// goes through the router's own choice of menu; nothing is popped up.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view noSurfaceRightClickVariable =
    "VORLANE_PROBE_NOSURFACE_RIGHT_CLICK";

// The probe's entry, one synchronous pass that ends the process.
void runNoSurfaceRightClickProbe(const ProbeRun& run);

} // namespace vorlane::probes
