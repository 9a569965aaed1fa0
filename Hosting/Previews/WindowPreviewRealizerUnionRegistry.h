// The bar's registry of window preview realizers, the union of every extension's, published to
// extensions as the host service "previews": each extension gets its own proxy, which admits
// realizers only from an extension that declares them.
#pragma once

#include "Engine/Extensions/HostService.h"
#include "Engine/Extensions/PerExtensionGating.h"
#include "Hosting/Extensions/RealizerUnion.h"
#include "Hosting/Previews/WindowPreviewRealizerRegistry.h"

#include <memory>
#include <string>

namespace vorlane {

// Main thread only. Its tokens and proxies refer to it, so it is made only through create().
class WindowPreviewRealizerUnionRegistry final
    : public WindowPreviewRealizerRegistry,
      public PerExtensionGating,
      public HostService,
      public std::enable_shared_from_this<WindowPreviewRealizerUnionRegistry> {
public:
    static std::shared_ptr<WindowPreviewRealizerUnionRegistry> create();

    WindowPreviewRealizerUnionRegistry(const WindowPreviewRealizerUnionRegistry&) = delete;
    WindowPreviewRealizerUnionRegistry&
    operator=(const WindowPreviewRealizerUnionRegistry&) = delete;

    // Appends the realizer; its token removes exactly this registration on the first dispose()
    // while the registry exists. Throws std::invalid_argument for a null realizer.
    std::shared_ptr<platform::Disposable>
    registerRealizer(std::shared_ptr<WindowPreviewRealizer> realizer) override;
    // The newest registered realizer that answers for the key.
    std::shared_ptr<WindowPreviewRealizer> realizer(const std::string& key) const override;
    bool isRealizable(const std::string& key) const override;

    // A new GatedWindowPreviewRegistry for the manifest over this registry, as service, gate and
    // registrations at once.
    GatedServiceProxy gatedProxy(const ExtensionManifest& manifest) override;

private:
    WindowPreviewRealizerUnionRegistry() = default;

    RealizerUnion<WindowPreviewRealizer> union_;
};

} // namespace vorlane
