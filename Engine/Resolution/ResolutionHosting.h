// What the extension system reaches of the resolution host: its source registry, its decoration
// and item-menu registries, and the request to apply one decoration again.
#pragma once

#include "Engine/Commands/MenuContributionUnionRegistry.h"
#include "Engine/Contributions/DecorationUnionRegistry.h"
#include "Engine/Resolution/SourceRegistration.h"

#include <string>

namespace vorlane {

// Implemented by the resolution host, which owns the three registries for its whole life; main
// thread only. The host's layout manager is fixed when it is built, so no layout registry is
// reached through here.
class ResolutionHosting {
public:
    virtual ~ResolutionHosting() = default;

    virtual SourceRegistration& sources() = 0;
    virtual DecorationUnionRegistry& decorations() = 0;
    virtual MenuContributionUnionRegistry& menus() = 0;
    // Marks the registered decoration with this identifier for refreshing on the next pass; an
    // identifier no registered decoration has is ignored. Never fails.
    virtual void invalidateDecoration(const std::string& decorationID) = 0;
};

} // namespace vorlane
