// The load step check: loading a shared configuration file is one step of the bar's history and
// nothing more. A whole load keeps exactly one version and offers one step back named for the
// file, which puts every value back and leaves no second step of its own; a step forward puts the
// load back, and a fresh change clears the way forward. A partial load names only the parts the
// recipient kept. Loads that change nothing or keep nothing, a gesture after a load, restores
// and the history verbs leave no stray version or step, and no item identity reaches a written
// configuration.
#pragma once

#include "Probes/Kit/ProbeRun.h"

namespace vorlane::probes {

void runLoadStepProbe(const ProbeRun& run);

} // namespace vorlane::probes
