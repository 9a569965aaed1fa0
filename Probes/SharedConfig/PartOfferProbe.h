// The part offer check: on a fixture bar over a scratch store seeded with the launch's
// configuration, the Save command's part offer lists exactly the parts the settings make up, in
// sidebar order, follows a pane that comes and goes, and shows each step of a choice; a save
// writes exactly the chosen parts (each value under its own part, nothing of another), a complete
// choice writes what the plain export writes and declares nothing, a part that carries nothing is
// named before the choice and declared in the file, the chrome's numbers reach the file as the bar
// holds them and inside their bands, the remembered choice opens the next offer and reaches no
// file, a failed save writes nothing, and no file carries an identity or any modal opened.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view partOfferName = "part-offer";

void runPartOfferProbe(const ProbeRun& run);

} // namespace vorlane::probes
