// The registrations a per-extension proxy handed out.
#include "Hosting/Extensions/ProxyRegistrations.h"

#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <stdexcept>

namespace vorlane {

namespace {

// Ends the registration at most once, whichever of the proxy and the extension gets there
// first: the proxied registry's own token need not ignore a second dispose().
class EndOnce final : public platform::Disposable {
public:
    explicit EndOnce(std::shared_ptr<platform::Disposable> registration)
        : registration_(std::move(registration)) {}

    void dispose() override {
        if (ended_) {
            return;
        }
        ended_ = true;
        registration_->dispose();
    }

private:
    std::shared_ptr<platform::Disposable> registration_;
    bool ended_ = false;
};

} // namespace

// Keeps the registration itself, not only a way through the proxy: an extension that dropped
// its proxy but kept the token can still end what it registered.
class ProxyRegistrations::HandedToken final : public platform::Disposable {
public:
    HandedToken(std::weak_ptr<ProxyRegistrations> owner, std::uint64_t serial,
                std::shared_ptr<platform::Disposable> registration)
        : owner_(std::move(owner)), serial_(serial), registration_(std::move(registration)) {}

    void dispose() override {
        platform::assertMainThread("ProxyRegistrations.token.dispose");
        if (disposed_) {
            return;
        }
        disposed_ = true;
        registration_->dispose();
        if (auto owner = owner_.lock()) {
            owner->forget(serial_);
        }
    }

private:
    std::weak_ptr<ProxyRegistrations> owner_;
    std::uint64_t serial_;
    std::shared_ptr<platform::Disposable> registration_;
    bool disposed_ = false;
};

std::shared_ptr<ProxyRegistrations> ProxyRegistrations::create() {
    return std::shared_ptr<ProxyRegistrations>(new ProxyRegistrations());
}

std::shared_ptr<platform::Disposable>
ProxyRegistrations::keep(std::shared_ptr<platform::Disposable> registration) {
    platform::assertMainThread("ProxyRegistrations.keep");
    if (!registration) {
        throw std::invalid_argument("ProxyRegistrations.keep: null token");
    }
    const std::uint64_t serial = nextSerial_++;
    auto once = std::make_shared<EndOnce>(std::move(registration));
    kept_.push_back(Kept{serial, once});
    return std::make_shared<HandedToken>(weak_from_this(), serial, std::move(once));
}

void ProxyRegistrations::disposeAll() {
    platform::assertMainThread("ProxyRegistrations.disposeAll");
    // Taken out first: a disposal may lead back here (a realizer's teardown registering or
    // disposing), and must then find nothing half-done.
    std::vector<Kept> ending = std::move(kept_);
    kept_.clear();
    for (auto it = ending.rbegin(); it != ending.rend(); ++it) {
        it->registration->dispose();
    }
}

void ProxyRegistrations::forget(std::uint64_t serial) {
    std::erase_if(kept_, [serial](const Kept& kept) { return kept.serial == serial; });
}

} // namespace vorlane
