// The chrome strategy registry and the tokens of its registrations.
#include "Engine/Configuration/ChromeStrategyRegistry.h"

#include "Platform/Lifetime/SameObject.h"
#include "Platform/Scheduling/MainThread.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

namespace {

// Ending a registration touches main-thread state, so every dispose() is checked, including the
// ones that turn out to change nothing.
class ChromeDisposable final : public platform::Disposable {
public:
    explicit ChromeDisposable(std::shared_ptr<platform::Disposable> registration)
        : registration_(std::move(registration)) {}

    void dispose() override {
        platform::assertMainThread("ChromeDisposable.dispose");
        registration_->dispose();
    }

private:
    std::shared_ptr<platform::Disposable> registration_;
};

} // namespace

std::shared_ptr<ChromeStrategyRegistry> ChromeStrategyRegistry::create() {
    return std::shared_ptr<ChromeStrategyRegistry>(new ChromeStrategyRegistry());
}

std::shared_ptr<platform::Disposable>
ChromeStrategyRegistry::registerStrategy(std::shared_ptr<ChromeStrategy> strategy) {
    if (!strategy) {
        throw std::invalid_argument("ChromeStrategyRegistry.registerStrategy: null strategy");
    }
    std::weak_ptr<ChromeStrategy> identity = strategy;
    active_ = std::move(strategy);
    auto registration = platform::makeRegistryToken<ChromeStrategyRegistry>(
        weak_from_this(), [identity = std::move(identity)](ChromeStrategyRegistry& registry) {
            if (registry.active_ && platform::sameObject(identity, registry.active_)) {
                registry.active_.reset();
            }
        });
    return std::make_shared<ChromeDisposable>(std::move(registration));
}

} // namespace vorlane
