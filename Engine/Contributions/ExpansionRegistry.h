// Where an extension registers the strategy that expands an item into a sub-surface, and where
// the bar finds the one in force.
#pragma once

#include "Engine/Surface/ExpansionStrategy.h"
#include "Platform/Lifetime/Disposable.h"

#include <memory>

namespace vorlane {

class ExpansionRegistry {
public:
    virtual ~ExpansionRegistry() = default;

    // Makes the strategy the active one; never fails. The token ends this registration.
    virtual std::shared_ptr<platform::Disposable>
    registerStrategy(std::shared_ptr<ExpansionStrategy> strategy) = 0;

    // The strategy in force, or null.
    virtual std::shared_ptr<ExpansionStrategy> active() const = 0;
};

} // namespace vorlane
