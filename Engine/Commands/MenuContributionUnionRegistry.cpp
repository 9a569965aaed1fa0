// The united item-menu contributions.
#include "Engine/Commands/MenuContributionUnionRegistry.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

// A thin layer over one shared registration list: it turns null away, passes other contributions
// on to the list, and returns the list's own token and payloads.
MenuContributionUnionRegistry::MenuContributionUnionRegistry()
    : registrations_(Registrations::create("MenuContributionUnionRegistry.dispose")) {}

std::shared_ptr<platform::Disposable> MenuContributionUnionRegistry::registerContribution(
    std::shared_ptr<MenuContribution> contribution) {
    // Checked before the list is touched, so a refused call leaves the registrations as they were.
    if (!contribution) {
        throw std::invalid_argument(
            "MenuContributionUnionRegistry.registerContribution: null contribution");
    }
    return registrations_->add(std::move(contribution));
}

std::vector<std::shared_ptr<MenuContribution>> MenuContributionUnionRegistry::ordered() const {
    return registrations_->payloads();
}

} // namespace vorlane
