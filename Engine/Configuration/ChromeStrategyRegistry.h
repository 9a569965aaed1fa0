// The host's chrome strategy registry: the strategy registered last is active until its own token
// is disposed. A replaced strategy is dropped, not stacked, and never comes back.
#pragma once

#include "Engine/Configuration/ChromeRegistry.h"
#include "Engine/Configuration/ChromeStrategy.h"
#include "Platform/Lifetime/Disposable.h"

#include <memory>

namespace vorlane {

// Main-thread owned. Its tokens refer to it weakly, so it is made only through create().
class ChromeStrategyRegistry final : public ChromeRegistry,
                                     public std::enable_shared_from_this<ChromeStrategyRegistry> {
public:
    // An empty registry: no active strategy.
    static std::shared_ptr<ChromeStrategyRegistry> create();

    // Replaces the active strategy (registering the active one again keeps it) and returns a
    // token for this registration. Disposing the token clears the active strategy only while it
    // is still the very object this registration made active; a second dispose, or one after the
    // registry is gone, does nothing. The token asserts the main thread when disposed and does
    // not keep the strategy alive. Throws std::invalid_argument for a null strategy.
    std::shared_ptr<platform::Disposable>
    registerStrategy(std::shared_ptr<ChromeStrategy> strategy) override;

    std::shared_ptr<ChromeStrategy> active() const override { return active_; }

private:
    ChromeStrategyRegistry() = default;

    std::shared_ptr<ChromeStrategy> active_;
};

} // namespace vorlane
