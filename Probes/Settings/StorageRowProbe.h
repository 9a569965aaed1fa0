// The Storage row check: a picture picked through the real adoption path stays in the asset store
// once the bar draws a solid color instead, and the General page's Storage row, built by the
// page's own control factory over the store's sweep status, reads that nothing is to be reclaimed:
// only writes stranded by unfinished downloads are reclaimable.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view storageRowVariable = "VORLANE_PROBE_STORAGE_ROW";

// Starts the probe as a task; it ends the process (0 or 1; 2 for a refused evidence folder).
// Main thread only.
void runStorageRowProbe(const ProbeRun& run);

} // namespace vorlane::probes
