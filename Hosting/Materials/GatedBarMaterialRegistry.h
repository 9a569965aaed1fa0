// One extension's view of the bar's material realizers: it registers realizers only for an
// extension whose manifest declares "materialRealizer", and only while the extension's
// activation lasts.
#pragma once

#include "Engine/Extensions/ExtensionManifest.h"
#include "Engine/Extensions/HostService.h"
#include "Engine/Extensions/ServiceGateReading.h"
#include "Hosting/Extensions/ProxyRegistrations.h"
#include "Hosting/Materials/BarMaterialRealizerRegistry.h"
#include "Platform/Lifetime/Disposable.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace vorlane {

// Main thread only. As a Disposable it is the activation's hold on what it registered here:
// dispose() closes the proxy and then withdraws every registration made through it, newest
// first. The activation's context keeps it with its other tokens, so a rollback or a
// deactivation ends these registrations too.
class GatedBarMaterialRegistry final : public BarMaterialRealizerRegistry,
                                       public ServiceGateReading,
                                       public HostService,
                                       public platform::Disposable {
public:
    // Throws std::invalid_argument for a null registry.
    GatedBarMaterialRegistry(ExtensionManifest manifest,
                             std::shared_ptr<BarMaterialRealizerRegistry> target);

    // Forwards to the registry when the manifest declares "materialRealizer" and the proxy is
    // open, keeping the token. Otherwise registers nothing, marks the gate violated and returns
    // a token that does nothing.
    std::shared_ptr<platform::Disposable>
    registerRealizer(std::shared_ptr<BarMaterialRealizer> realizer) override;
    // Reading is never gated.
    std::shared_ptr<BarMaterialRealizer> realizer(const std::string& key) const override;
    bool isRealizable(const std::string& key) const override;
    std::set<std::string> realizableKeys() const override;
    std::int64_t generation() const override;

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
    std::shared_ptr<BarMaterialRealizerRegistry> target_;
    bool declared_;
    std::shared_ptr<ProxyRegistrations> registrations_;
};

} // namespace vorlane
