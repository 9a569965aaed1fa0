// The per-extension proxy of the bar's window preview realizers.
#include "Hosting/Previews/GatedWindowPreviewRegistry.h"

#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vorlane {

namespace {

// Handed back for a refused registration.
class InertPreviewDisposable final : public platform::Disposable {
public:
    void dispose() override {}
};

} // namespace

GatedWindowPreviewRegistry::GatedWindowPreviewRegistry(
    ExtensionManifest manifest, std::shared_ptr<WindowPreviewRealizerRegistry> target)
    : manifest_(std::move(manifest)), target_(std::move(target)),
      declared_(std::ranges::find(manifest_.contributes, ContributionKind::previewRealizer) !=
                manifest_.contributes.end()),
      registrations_(ProxyRegistrations::create()) {
    if (!target_) {
        throw std::invalid_argument("GatedWindowPreviewRegistry: null registry");
    }
}

std::shared_ptr<platform::Disposable>
GatedWindowPreviewRegistry::registerRealizer(std::shared_ptr<WindowPreviewRealizer> realizer) {
    platform::assertMainThread("GatedWindowPreviewRegistry.registerRealizer");
    if (!declared_ || !registrations_->isOpen()) {
        registrations_->markViolated();
        return std::make_shared<InertPreviewDisposable>();
    }
    return registrations_->keep(target_->registerRealizer(std::move(realizer)));
}

std::shared_ptr<WindowPreviewRealizer>
GatedWindowPreviewRegistry::realizer(const std::string& key) const {
    return target_->realizer(key);
}

bool GatedWindowPreviewRegistry::isRealizable(const std::string& key) const {
    return target_->isRealizable(key);
}

bool GatedWindowPreviewRegistry::gateViolated() const {
    platform::assertMainThread("GatedWindowPreviewRegistry.gateViolated");
    return registrations_->violated();
}

void GatedWindowPreviewRegistry::disposeAll() {
    registrations_->disposeAll();
}

void GatedWindowPreviewRegistry::close() {
    platform::assertMainThread("GatedWindowPreviewRegistry.close");
    registrations_->close();
}

bool GatedWindowPreviewRegistry::isOpen() const {
    return registrations_->isOpen();
}

void GatedWindowPreviewRegistry::dispose() {
    close();
    disposeAll();
}

} // namespace vorlane
