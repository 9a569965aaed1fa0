// The keyed table of host services and its binding tokens.
#include "Engine/Extensions/ServiceTable.h"

#include "Engine/Contributions/ExtensionError.h"
#include "Platform/Scheduling/MainThread.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

namespace {

// Removing a binding changes main-thread state, so every dispose() is checked, including the
// ones that turn out to change nothing.
class ServiceBindingDisposable final : public platform::Disposable {
public:
    explicit ServiceBindingDisposable(std::shared_ptr<platform::Disposable> removal)
        : removal_(std::move(removal)) {}

    void dispose() override {
        platform::assertMainThread("ServiceBindingDisposable.dispose");
        removal_->dispose();
    }

private:
    std::shared_ptr<platform::Disposable> removal_;
};

} // namespace

std::shared_ptr<ServiceTable> ServiceTable::create(Services seed) {
    for (const auto& [key, service] : seed) {
        if (!service) {
            throw std::invalid_argument("ServiceTable: null service seeded under \"" + key + "\"");
        }
    }
    return std::shared_ptr<ServiceTable>(new ServiceTable(std::move(seed)));
}

ServiceTable::ServiceTable(Services seed) : services_(std::move(seed)) {}

std::shared_ptr<HostService> ServiceTable::service(const std::string& key) const {
    platform::assertMainThread("ServiceTable.service");
    const auto found = services_.find(key);
    return found == services_.end() ? nullptr : found->second;
}

std::shared_ptr<platform::Disposable> ServiceTable::bind(std::shared_ptr<HostService> service,
                                                         const std::string& key) {
    platform::assertMainThread("ServiceTable.bind");
    if (!service) {
        throw std::invalid_argument("ServiceTable.bind: null service for \"" + key + "\"");
    }
    if (services_.contains(key)) {
        throw ExtensionError::duplicateServiceKey(key);
    }
    services_.emplace(key, std::move(service));
    // While this binding is live no other can take the key, and the token removes it at most
    // once, so removing by key never touches someone else's binding.
    auto removal = platform::makeRegistryToken<ServiceTable>(
        weak_from_this(), [key](ServiceTable& table) { table.services_.erase(key); });
    return std::make_shared<ServiceBindingDisposable>(std::move(removal));
}

} // namespace vorlane
