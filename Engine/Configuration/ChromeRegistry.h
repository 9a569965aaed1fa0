// Where a chrome strategy is registered, and the bar finds the one active strategy. The host's
// registry and the views extensions are handed both implement it.
#pragma once

#include "Engine/Configuration/ChromeStrategy.h"
#include "Platform/Lifetime/Disposable.h"

#include <memory>

namespace vorlane {

class ChromeRegistry {
public:
    virtual ~ChromeRegistry() = default;

    // Makes the strategy the active one; the token ends this registration.
    virtual std::shared_ptr<platform::Disposable>
    registerStrategy(std::shared_ptr<ChromeStrategy> strategy) = 0;

    // The active strategy, or null.
    virtual std::shared_ptr<ChromeStrategy> active() const = 0;
};

} // namespace vorlane
