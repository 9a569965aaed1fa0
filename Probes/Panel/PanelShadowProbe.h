// The panel shadow probe: on a live fixture bar it checks, through the window server's captures
// of the bar window, that the bar casts a shadow by default (leg A), that the owner's off choice
// reaches the live panel and leaves the bar's own drawing alone (B), that turning it off moved
// neither the frame nor the reserved space (F), that while it is off no conceal path or reveal
// shows one (E), that turning it back on takes effect live (C), that every conceal path takes it
// away and every reveal gives it back (D), and that a panel with square corners and a grown frame
// carries it to the new outline (G). One verdict line; status 0 or 1, 2 for a refused launch.
#pragma once

#include "Probes/Kit/ProbeRun.h"

namespace vorlane::probes {

void runPanelShadowProbe(const ProbeRun& run);

} // namespace vorlane::probes
