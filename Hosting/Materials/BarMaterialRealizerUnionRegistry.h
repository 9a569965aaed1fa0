// The bar's registry of material realizers, the union of the host's own and every extension's,
// published to extensions as the host service "materials": each extension gets its own proxy,
// which admits realizers only from an extension that declares them.
#pragma once

#include "Engine/Extensions/HostService.h"
#include "Engine/Extensions/PerExtensionGating.h"
#include "Hosting/Extensions/RealizerUnion.h"
#include "Hosting/Materials/BarMaterialRealizerRegistry.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace vorlane {

// Main thread only. Its tokens and proxies refer to it, so it is made only through create().
class BarMaterialRealizerUnionRegistry final
    : public BarMaterialRealizerRegistry,
      public PerExtensionGating,
      public HostService,
      public std::enable_shared_from_this<BarMaterialRealizerUnionRegistry> {
public:
    static std::shared_ptr<BarMaterialRealizerUnionRegistry> create();

    BarMaterialRealizerUnionRegistry(const BarMaterialRealizerUnionRegistry&) = delete;
    BarMaterialRealizerUnionRegistry& operator=(const BarMaterialRealizerUnionRegistry&) = delete;

    // Appends the realizer; its token removes exactly this registration on the first dispose()
    // while the registry exists. Throws std::invalid_argument for a null realizer.
    std::shared_ptr<platform::Disposable>
    registerRealizer(std::shared_ptr<BarMaterialRealizer> realizer) override;
    // The newest registered realizer that answers for the key.
    std::shared_ptr<BarMaterialRealizer> realizer(const std::string& key) const override;
    bool isRealizable(const std::string& key) const override;
    std::set<std::string> realizableKeys() const override;
    // One more for every registration and for every disposal that removed one.
    std::int64_t generation() const override;

    // A new GatedBarMaterialRegistry for the manifest over this registry, as service, gate and
    // registrations at once.
    GatedServiceProxy gatedProxy(const ExtensionManifest& manifest) override;

private:
    BarMaterialRealizerUnionRegistry() = default;

    RealizerUnion<BarMaterialRealizer> union_;
    std::int64_t generation_ = 0;
};

} // namespace vorlane
