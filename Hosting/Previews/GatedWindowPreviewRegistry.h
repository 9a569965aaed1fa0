// One extension's view of the bar's window preview realizers: it registers realizers only for
// an extension whose manifest declares "previewRealizer", and only while the extension's
// activation lasts.
#pragma once

#include "Engine/Extensions/ExtensionManifest.h"
#include "Engine/Extensions/HostService.h"
#include "Engine/Extensions/ServiceGateReading.h"
#include "Hosting/Extensions/ProxyRegistrations.h"
#include "Hosting/Previews/WindowPreviewRealizerRegistry.h"
#include "Platform/Lifetime/Disposable.h"

#include <memory>
#include <string>

namespace vorlane {

// Main thread only. As a Disposable it is the activation's hold on what it registered here:
// dispose() closes the proxy and then withdraws every registration made through it, newest
// first. The activation's context keeps it with its other tokens, so a rollback or a
// deactivation ends these registrations too.
class GatedWindowPreviewRegistry final : public WindowPreviewRealizerRegistry,
                                         public ServiceGateReading,
                                         public HostService,
                                         public platform::Disposable {
public:
    // Throws std::invalid_argument for a null registry.
    GatedWindowPreviewRegistry(ExtensionManifest manifest,
                               std::shared_ptr<WindowPreviewRealizerRegistry> target);

    // Forwards to the registry when the manifest declares "previewRealizer" and the proxy is
    // open, keeping the token. Otherwise registers nothing, marks the gate violated and returns
    // a token that does nothing.
    std::shared_ptr<platform::Disposable>
    registerRealizer(std::shared_ptr<WindowPreviewRealizer> realizer) override;
    // Reading is never gated.
    std::shared_ptr<WindowPreviewRealizer> realizer(const std::string& key) const override;
    bool isRealizable(const std::string& key) const override;

    bool gateViolated() const override;

    // Withdraws every registration made through this proxy, newest first; the proxy stays open.
    void disposeAll();
    // Refuses every later registration (as a gate violation); what is registered stays.
    void close();
    bool isOpen() const;
    // close(), then disposeAll().
    void dispose() override;

    const ExtensionManifest& manifest() const { return manifest_; }

private:
    ExtensionManifest manifest_;
    std::shared_ptr<WindowPreviewRealizerRegistry> target_;
    bool declared_;
    std::shared_ptr<ProxyRegistrations> registrations_;
};

} // namespace vorlane
