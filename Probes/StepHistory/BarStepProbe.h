// The bar step probe: on a fixture bar of six windows over private stores, with a settings window
// of its own, every kind of bar gesture must cost one step of the settings history that one step
// back takes back exactly; steps come off newest first whatever their kind; the step entries of
// the bar's and the items' menus follow their reach and the stack; a step survives a change of
// Space and writes only the store it reaches; the settings window's step header names the
// gesture; and a fresh bar over the same stores has nothing to step and shows what the first one
// left. It ends the process with "OK BAR-STEP every criterion held" (status 0) or the failed
// criteria (status 1).
#pragma once

#include "Probes/Kit/ProbeRun.h"

namespace vorlane::probes {

void runBarStepProbe(const ProbeRun& run);

} // namespace vorlane::probes
