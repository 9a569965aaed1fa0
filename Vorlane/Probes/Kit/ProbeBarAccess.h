// What probes reach of a fixture bar beyond what the controller hands out: the panel they
// picture, and the stores of the arrangement they seed.
#pragma once

#include <memory>

namespace vorlane {

class BarController;
class BarPanelSubstrate;
class ChromeCoordinating;
class MembershipStore;
class OverrideStore;
class SettingsCoordinating;

namespace probes {

class ProbeBarAccess {
public:
    // The bar's panel; null when its substrate is not the bar panel.
    static std::shared_ptr<BarPanelSubstrate> panel(const BarController& bar);
    // The placement overrides of the bar's resolution host.
    static OverrideStore& overrides(BarController& bar);
    // The membership overrides the preset coordinator saves.
    static MembershipStore& membership(BarController& bar);
    // The coordinators a probe changes the bar through, as a user's changes do.
    static SettingsCoordinating& settings(BarController& bar);
    static ChromeCoordinating& chrome(BarController& bar);
};

} // namespace probes

} // namespace vorlane
