/*
 * Hands out parts of a bar straight from its members. Only the panel lookup accepts a missing
 * member, answering null; the others dereference at once, so the bar must already hold its
 * resolution, membership store and coordinators.
 */
#include "Vorlane/Probes/Kit/ProbeBarAccess.h"

#include "Vorlane/Controller/BarController.h"

namespace vorlane::probes {

std::shared_ptr<BarPanelSubstrate> ProbeBarAccess::panel(const BarController& bar) {
    return bar.substrate_ ? bar.substrate_->barPanel() : nullptr;
}

OverrideStore& ProbeBarAccess::overrides(BarController& bar) {
    return bar.resolution_->overrides();
}

MembershipStore& ProbeBarAccess::membership(BarController& bar) {
    return *bar.membershipStore_;
}

SettingsCoordinating& ProbeBarAccess::settings(BarController& bar) {
    return *bar.settingsCoordinator_;
}

ChromeCoordinating& ProbeBarAccess::chrome(BarController& bar) {
    return *bar.chromeCoordinator_;
}

} // namespace vorlane::probes
