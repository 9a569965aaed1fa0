// How the shared configuration checks write what a load came to.
#pragma once

#include "Probes/Seam/BarDriving.h"

#include <string>

namespace vorlane::probes {

// The result's case name first, then what it carries: "imported(warnings=0)",
// "importRefused(<why>)", "importKeptNothing(resolvedNoPart=true)", "importStopped".
std::string loadResultText(const PresetActionResult& result);

} // namespace vorlane::probes
