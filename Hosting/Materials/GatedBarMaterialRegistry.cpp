// The per-extension proxy of the bar's material realizers.
#include "Hosting/Materials/GatedBarMaterialRegistry.h"

#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vorlane {

namespace {

// Handed back for a refused registration.
class InertMaterialDisposable final : public platform::Disposable {
public:
    void dispose() override {}
};

} // namespace

GatedBarMaterialRegistry::GatedBarMaterialRegistry(
    ExtensionManifest manifest, std::shared_ptr<BarMaterialRealizerRegistry> target)
    : manifest_(std::move(manifest)), target_(std::move(target)),
      declared_(std::ranges::find(manifest_.contributes, ContributionKind::materialRealizer) !=
                manifest_.contributes.end()),
      registrations_(ProxyRegistrations::create()) {
    if (!target_) {
        throw std::invalid_argument("GatedBarMaterialRegistry: null registry");
    }
}

std::shared_ptr<platform::Disposable>
GatedBarMaterialRegistry::registerRealizer(std::shared_ptr<BarMaterialRealizer> realizer) {
    platform::assertMainThread("GatedBarMaterialRegistry.registerRealizer");
    if (!declared_ || !registrations_->isOpen()) {
        registrations_->markViolated();
        return std::make_shared<InertMaterialDisposable>();
    }
    return registrations_->keep(target_->registerRealizer(std::move(realizer)));
}

std::shared_ptr<BarMaterialRealizer>
GatedBarMaterialRegistry::realizer(const std::string& key) const {
    return target_->realizer(key);
}

bool GatedBarMaterialRegistry::isRealizable(const std::string& key) const {
    return target_->isRealizable(key);
}

std::set<std::string> GatedBarMaterialRegistry::realizableKeys() const {
    return target_->realizableKeys();
}

std::int64_t GatedBarMaterialRegistry::generation() const {
    return target_->generation();
}

bool GatedBarMaterialRegistry::gateViolated() const {
    platform::assertMainThread("GatedBarMaterialRegistry.gateViolated");
    return registrations_->violated();
}

void GatedBarMaterialRegistry::disposeAll() {
    registrations_->disposeAll();
}

void GatedBarMaterialRegistry::close() {
    platform::assertMainThread("GatedBarMaterialRegistry.close");
    registrations_->close();
}

bool GatedBarMaterialRegistry::isOpen() const {
    return registrations_->isOpen();
}

void GatedBarMaterialRegistry::dispose() {
    close();
    disposeAll();
}

} // namespace vorlane
