// The partial-load check: shared configuration files loaded into a fixture bar part by part keep
// only what the user keeps. A value under a part left out holds what the bar held, one under a
// kept part takes the file's, a key or a settings entry the file does not carry stands, a file
// without the chrome leaves the chrome alone; confirming the review moves exactly what it named,
// keeping every part lands what a whole apply lands and keeping none changes nothing; no load
// touches the bar's own arrangement, no identity reaches a written configuration, and the
// restores and the history's preview, revert and commit apply their whole configuration.
#pragma once

#include "Probes/Kit/ProbeRun.h"

namespace vorlane::probes {

// The probe's entry: starts the run on the launch's executor; the run ends the process.
void runPartialImportProbe(const ProbeRun& run);

} // namespace vorlane::probes
