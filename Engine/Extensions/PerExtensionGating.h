// A host service that hands each extension its own proxy, which admits only the contributions
// that extension's manifest declares.
#pragma once

#include "Engine/Extensions/ExtensionManifest.h"
#include "Engine/Extensions/HostService.h"
#include "Engine/Extensions/ServiceGateReading.h"
#include "Platform/Lifetime/Disposable.h"

#include <memory>

namespace vorlane {

// What a lookup of a gating service gives the looking-up extension's context.
struct GatedServiceProxy {
    // Handed to the extension in place of the service itself.
    std::shared_ptr<HostService> service;
    // Read once the extension's activation returns: a violation rolls the activation back.
    std::shared_ptr<ServiceGateReading> gate;
    // Withdraws every registration made through the proxy, last first, and refuses any later
    // one. The context keeps it with the activation's other tokens, so a rollback or a
    // deactivation also ends what the extension registered through the proxy.
    std::shared_ptr<platform::Disposable> registrations;
};

class PerExtensionGating {
public:
    virtual ~PerExtensionGating();
    // A new proxy for the extension of `manifest`, with all three members set.
    virtual GatedServiceProxy gatedProxy(const ExtensionManifest& manifest) = 0;
};

} // namespace vorlane
