// One identity's whole arrangement planted on a fixture bar: a pin, a membership edit and a look
// edit under the grouping source, as a user's own edits would leave them in the bar state.
#pragma once

#include <string>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

// Pins `token` first, adds it to the grouping source's members and gives it a look labelled
// "Probe", everywhere. Main thread only.
void plantIdentityTokens(const std::string& token, BarController& bar);

} // namespace vorlane::probes
