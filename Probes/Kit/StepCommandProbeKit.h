// What the settings step command probe leans on: putting its window, its bar and its private
// stores away before it ends a run early, reading what the step header says of a step back, and
// making one identity a pinned member of the grouping source, so that the arrangement the
// probe's resets clear and its steps back restore holds the probe's own groups.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vorlane {

class BarController;
class MembershipStore;
class OverrideStore;
class SettingsSidebarController;
class SettingsStepHeaderControls;

namespace probes {

// In this order: the window is hidden (not closed) when there is one, the bar is stopped, and
// the stores go back to the redirections in force before the probe's isolation (its scratch
// folder removed). The history's redirection goes back with them, never to none, which would
// point it at the user's own versions. Main thread only.
void tearDownStepCommandProbe(SettingsSidebarController* windowController, BarController& bar);
// The same order over its first two steps, either of which may be empty.
void tearDownStepCommandProbe(const std::function<void()>& orderOutWindow,
                              const std::function<void()>& stopBar);

// What the header says a step back reaches; empty before it showed anything.
std::string stepBackTargetText(const SettingsStepHeaderControls& header);
// The spoken name of the step-back button; empty without one.
std::string stepBackSpokenName(const SettingsStepHeaderControls& header);

// Pins the identity `token` at 0 for the grouping source everywhere, then makes it the source's
// one added member there (replacing what the membership held; earlier placements stay).
void seedGroupingMember(const std::string& token, OverrideStore& overrides,
                        MembershipStore& membership);
// The same on the bar's own stores.
void seedGroupingMember(const std::string& token, BarController& bar);

} // namespace probes

} // namespace vorlane
