// The registry of the item-menu contributions that extensions make, in the order they arrived,
// which is the order they are asked for rows.
#pragma once

#include "Engine/Commands/MenuContribution.h"
#include "Engine/Contributions/UnionRegistry.h"

#include <memory>
#include <vector>

namespace vorlane {

// Main-thread owned; constructed empty.
class MenuContributionUnionRegistry final {
public:
    using Registrations = UnionRegistry<std::shared_ptr<MenuContribution>>;

    MenuContributionUnionRegistry();
    MenuContributionUnionRegistry(const MenuContributionUnionRegistry&) = delete;
    MenuContributionUnionRegistry& operator=(const MenuContributionUnionRegistry&) = delete;

    // Never refuses a contribution; throws std::invalid_argument for a null one. The token
    // withdraws exactly this registration.
    std::shared_ptr<platform::Disposable>
    registerContribution(std::shared_ptr<MenuContribution> contribution);

    // The live contributions, earliest first; built on every call.
    std::vector<std::shared_ptr<MenuContribution>> ordered() const;

    const Registrations& registrations() const { return *registrations_; }

private:
    std::shared_ptr<Registrations> registrations_;
};

} // namespace vorlane
