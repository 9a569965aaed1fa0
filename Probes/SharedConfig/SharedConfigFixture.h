// The fixture bar of the shared configuration checks: built over the three service stand-ins on
// the stage's screen, its configuration panels recording every modal they are asked for, and
// its settings destinations those the settings window would show for it, which the save and the
// load read their parts from.
#pragma once

#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Seam/BarHandle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::probes {

struct SharedConfigFixture {
    // Null when it could not be built; not started.
    std::shared_ptr<BarController> bar;
    // Every modal the bar's configuration panels were asked for so far, in order.
    std::function<std::vector<std::string>()> modals;
};

// Builds the fixture bar on `spaceID`'s empty Space over the stores the caller isolated, the
// stage's arrangement written into their bar state first; the caller starts it. Null when the
// arrangement could not be written.
SharedConfigFixture buildSharedConfigFixture(const ProbeBarStage& stage,
                                             const std::string& spaceID);

} // namespace vorlane::probes
