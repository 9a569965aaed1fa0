// The unknown-part check: a shared configuration file carrying the settings pane of an extension
// this computer no longer has is loaded, not refused; its review lists that part under the
// file's own title and not as here, and nothing the sender kept under it reaches the recipient's
// value or the stored configuration.
#pragma once

#include "Probes/Kit/ProbeRun.h"

namespace vorlane::probes {

// The probe's entry: starts the run on the launch's executor; the run ends the process.
void runUnknownPartProbe(const ProbeRun& run);

} // namespace vorlane::probes
