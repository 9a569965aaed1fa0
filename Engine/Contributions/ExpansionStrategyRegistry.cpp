// The expansion strategy registry and the tokens of its registrations.
#include "Engine/Contributions/ExpansionStrategyRegistry.h"

#include "Platform/Lifetime/SameObject.h"
#include "Platform/Scheduling/MainThread.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

namespace {

// Ending a registration touches main-thread state, so every dispose() is checked, including the
// ones that turn out to change nothing.
class ExpansionDisposable final : public platform::Disposable {
public:
    explicit ExpansionDisposable(std::shared_ptr<platform::Disposable> registration)
        : registration_(std::move(registration)) {}

    void dispose() override {
        platform::assertMainThread("ExpansionDisposable.dispose");
        registration_->dispose();
    }

private:
    std::shared_ptr<platform::Disposable> registration_;
};

} // namespace

ExpansionStrategyRegistry::ExpansionStrategyRegistry() : state_(std::make_shared<State>()) {}

std::shared_ptr<platform::Disposable>
ExpansionStrategyRegistry::registerStrategy(std::shared_ptr<ExpansionStrategy> strategy) {
    if (!strategy) {
        throw std::invalid_argument("ExpansionStrategyRegistry.registerStrategy: null strategy");
    }
    std::weak_ptr<ExpansionStrategy> identity = strategy;
    state_->active = std::move(strategy);
    auto registration =
        platform::makeRegistryToken<State>(state_, [identity = std::move(identity)](State& state) {
            if (state.active && platform::sameObject(identity, state.active)) {
                state.active.reset();
            }
        });
    return std::make_shared<ExpansionDisposable>(std::move(registration));
}

std::shared_ptr<ExpansionStrategy> ExpansionStrategyRegistry::active() const {
    return state_->active;
}

} // namespace vorlane
