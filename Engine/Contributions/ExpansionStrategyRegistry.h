// The host's expansion strategy registry: the strategy registered last is in force until its
// own token is disposed. A replaced strategy is dropped, not stacked, and never comes back.
#pragma once

#include "Engine/Contributions/ExpansionRegistry.h"

#include <memory>

namespace vorlane {

// Main-thread owned; constructed with no strategy in force.
class ExpansionStrategyRegistry final : public ExpansionRegistry {
public:
    ExpansionStrategyRegistry();
    ExpansionStrategyRegistry(const ExpansionStrategyRegistry&) = delete;
    ExpansionStrategyRegistry& operator=(const ExpansionStrategyRegistry&) = delete;

    // Puts the strategy in force, replacing any other; never refuses one. Throws
    // std::invalid_argument for a null strategy. Disposing the token clears the strategy in
    // force only while it is still the very object this registration put there (compared as a
    // live object, so a later strategy that happens to occupy the same address is told apart);
    // a second dispose, or one after the registry is gone, does nothing. The token does not
    // keep the strategy alive and asserts the main thread when disposed.
    std::shared_ptr<platform::Disposable>
    registerStrategy(std::shared_ptr<ExpansionStrategy> strategy) override;

    std::shared_ptr<ExpansionStrategy> active() const override;

private:
    struct State {
        std::shared_ptr<ExpansionStrategy> active;
    };

    std::shared_ptr<State> state_;
};

} // namespace vorlane
