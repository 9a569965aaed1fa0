// The union registry of window preview realizers.
#include "Hosting/Previews/WindowPreviewRealizerUnionRegistry.h"

#include "Hosting/Previews/GatedWindowPreviewRegistry.h"
#include "Platform/Scheduling/MainThread.h"

#include <cstdint>
#include <stdexcept>
#include <utility>

namespace vorlane {

std::shared_ptr<WindowPreviewRealizerUnionRegistry> WindowPreviewRealizerUnionRegistry::create() {
    return std::shared_ptr<WindowPreviewRealizerUnionRegistry>(
        new WindowPreviewRealizerUnionRegistry());
}

std::shared_ptr<platform::Disposable> WindowPreviewRealizerUnionRegistry::registerRealizer(
    std::shared_ptr<WindowPreviewRealizer> realizer) {
    platform::assertMainThread("WindowPreviewRealizerUnionRegistry.registerRealizer");
    if (!realizer) {
        throw std::invalid_argument("WindowPreviewRealizerUnionRegistry: null realizer");
    }
    const std::int64_t token = union_.add(std::move(realizer));
    return platform::makeRegistryToken<WindowPreviewRealizerUnionRegistry>(
        weak_from_this(), [token](WindowPreviewRealizerUnionRegistry& registry) {
            platform::assertMainThread("WindowPreviewRealizerUnionRegistry.token.dispose");
            registry.union_.remove(token);
        });
}

std::shared_ptr<WindowPreviewRealizer>
WindowPreviewRealizerUnionRegistry::realizer(const std::string& key) const {
    platform::assertMainThread("WindowPreviewRealizerUnionRegistry.realizer");
    return union_.newestFor(key);
}

bool WindowPreviewRealizerUnionRegistry::isRealizable(const std::string& key) const {
    platform::assertMainThread("WindowPreviewRealizerUnionRegistry.isRealizable");
    return union_.newestFor(key) != nullptr;
}

GatedServiceProxy
WindowPreviewRealizerUnionRegistry::gatedProxy(const ExtensionManifest& manifest) {
    platform::assertMainThread("WindowPreviewRealizerUnionRegistry.gatedProxy");
    auto proxy = std::make_shared<GatedWindowPreviewRegistry>(manifest, shared_from_this());
    return GatedServiceProxy{proxy, proxy, proxy};
}

} // namespace vorlane
