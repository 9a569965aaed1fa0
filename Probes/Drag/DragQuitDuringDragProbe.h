// An application that quits while a drag is in flight keeps its item drawn until the drag ends,
// since the bar does not re-render mid-drag, and the item is gone once the drag has ended: a
// fixture bar drags one item while another window leaves the window service.
#pragma once

#include "Probes/Kit/ProbeRun.h"

namespace vorlane::probes {

void runDragQuitDuringDragProbe(const ProbeRun& run);

} // namespace vorlane::probes
