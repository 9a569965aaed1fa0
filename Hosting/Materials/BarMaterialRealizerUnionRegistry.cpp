// The union registry of bar material realizers.
#include "Hosting/Materials/BarMaterialRealizerUnionRegistry.h"

#include "Hosting/Materials/GatedBarMaterialRegistry.h"
#include "Platform/Scheduling/MainThread.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

// The constructor is private, so std::make_shared cannot reach it. The object must be owned by a
// shared_ptr, because weak_from_this() and shared_from_this() below depend on that.
std::shared_ptr<BarMaterialRealizerUnionRegistry> BarMaterialRealizerUnionRegistry::create() {
    return std::shared_ptr<BarMaterialRealizerUnionRegistry>(
        new BarMaterialRealizerUnionRegistry());
}

std::shared_ptr<platform::Disposable>
BarMaterialRealizerUnionRegistry::registerRealizer(std::shared_ptr<BarMaterialRealizer> realizer) {
    platform::assertMainThread("BarMaterialRealizerUnionRegistry.registerRealizer");
    if (!realizer) {
        throw std::invalid_argument("BarMaterialRealizerUnionRegistry: null realizer");
    }
    // The number identifies this one registration, so a realizer added twice has two tokens, each
    // removing its own entry.
    const std::int64_t token = union_.add(std::move(realizer));
    ++generation_;
    // The token holds the registry weakly, so a token that is kept does not keep the registry
    // alive.
    return platform::makeRegistryToken<BarMaterialRealizerUnionRegistry>(
        weak_from_this(), [token](BarMaterialRealizerUnionRegistry& registry) {
            platform::assertMainThread("BarMaterialRealizerUnionRegistry.token.dispose");
            // The generation moves only when an entry was really removed, so whoever compares
            // generations sees no change where there was none.
            if (registry.union_.remove(token)) {
                ++registry.generation_;
            }
        });
}

std::shared_ptr<BarMaterialRealizer>
BarMaterialRealizerUnionRegistry::realizer(const std::string& key) const {
    platform::assertMainThread("BarMaterialRealizerUnionRegistry.realizer");
    return union_.newestFor(key);
}

bool BarMaterialRealizerUnionRegistry::isRealizable(const std::string& key) const {
    platform::assertMainThread("BarMaterialRealizerUnionRegistry.isRealizable");
    return union_.newestFor(key) != nullptr;
}

std::set<std::string> BarMaterialRealizerUnionRegistry::realizableKeys() const {
    platform::assertMainThread("BarMaterialRealizerUnionRegistry.realizableKeys");
    return union_.keys();
}

std::int64_t BarMaterialRealizerUnionRegistry::generation() const {
    return generation_;
}

GatedServiceProxy BarMaterialRealizerUnionRegistry::gatedProxy(const ExtensionManifest& manifest) {
    platform::assertMainThread("BarMaterialRealizerUnionRegistry.gatedProxy");
    // One proxy object fills all three roles, and it is handed shared ownership of this registry.
    auto proxy = std::make_shared<GatedBarMaterialRegistry>(manifest, shared_from_this());
    return GatedServiceProxy{proxy, proxy, proxy};
}

} // namespace vorlane
