// The import review check: on a fixture bar over a scratch store seeded with the launch's
// configuration, the review a person reads before a shared file is loaded changes nothing, lists
// exactly the parts the file declares under this computer's own titles, says "nothing set" for a
// carried empty part and "not here" for a part this computer lacks, refuses a file of an unknown
// format before any review; a confirmed load lands exactly what its review said, a load stopped at
// the review changes nothing, and no identity of the bar's arrangement reaches the review or a
// file.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view importReviewTag = "IMPORT-REVIEW";

void runImportReviewProbe(const ProbeRun& run);

} // namespace vorlane::probes
