// One identity's whole arrangement planted on a fixture bar: a pin, a membership edit and a look
// edit under the grouping source, as a user's own edits would leave them in the bar state.
#pragma once

#include "Probes/Kit/StoredArrangement.h"

#include <string>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

// Pins `token` first, makes it the grouping source's one added member and gives it a look
// labelled "Probe", everywhere: planted into the running bar's stores (a made-up token no act can
// make), or into the arrangement a fixture bar starts over. Main thread only.
void plantIdentityTokens(const std::string& token, BarController& bar);
void plantIdentityTokens(const std::string& token, StoredArrangement& arrangement);

} // namespace vorlane::probes
