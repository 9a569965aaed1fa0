// What the settings step command probe leans on: putting its window, its bar and its private
// stores away before it ends a run early, and making one identity a pinned member of the grouping
// source, so that the arrangement the probe's resets clear and its steps back restore holds the
// probe's own groups.
#pragma once

#include "Probes/Seam/StagedSteps.h"
#include "Probes/Seam/StoreDriving.h"

#include <functional>
#include <memory>
#include <string>

namespace vorlane {

class BarController;
class MembershipStore;
class OverrideStore;

namespace probes {

// In this order: the window is hidden (not closed) when there is one, the bar is stopped, and
// the stores go back to the redirections in force before the probe's isolation (its scratch
// folder removed). The history's redirection goes back with them, never to none, which would
// point it at the user's own versions. Either of the first two steps may be empty. Main thread
// only.
void tearDownStepCommandProbe(const std::function<void()>& orderOutWindow,
                              const std::function<void()>& stopBar);
// The same without a window: the bar stopped, then the stores put back.
void tearDownStepCommandProbe(BarController& bar);

// Pins the identity `token` at 0 for the grouping source everywhere, then makes it the source's
// one added member there (replacing what the membership held; earlier placements stay).
void seedGroupingMember(const std::string& token, OverrideStore& overrides,
                        MembershipStore& membership);
// The same records, for a running bar's stores (made-up tokens no act can make).
staging::PlantedOverrides groupingMemberRecords(const std::string& token);
// The same planted into the running bar's own stores.
void seedGroupingMember(const std::string& token, BarController& bar);

} // namespace probes

} // namespace vorlane
