// When one of three pinned items leaves the bar (its window goes away), the two that remain keep
// their order: a fixture bar of three windows pinned at slots 0, 1 and 2 loses the middle one
// and is read again.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <vector>

namespace vorlane::probes {

// Whether the bar order, read down to the two kept identities, is exactly `first`, `second`.
bool spliceKeptOrder(const std::vector<std::string>& barOrder, const std::string& first,
                     const std::string& second);

void runDragSpliceProbe(const ProbeRun& run);

} // namespace vorlane::probes
