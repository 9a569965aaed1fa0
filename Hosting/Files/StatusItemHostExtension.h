// The extension that publishes the status item service under "status-items", for the status item
// source and any other extension that lists the menu bar extras. The bar does not load it on its
// own; a host that wants the extras on the bar loads it before the source.
#pragma once

#include "Engine/Extensions/Extension.h"
#include "Engine/Extensions/HostService.h"
#include "Platform/Scheduling/Worker.h"
#include "Sources/StatusItems/StatusItemService.h"

#include <memory>
#include <string>

namespace vorlane {

class StatusItemHostExtension final : public Extension {
public:
    // Publishes a LiveStatusItemService over the user's session bus, its bus calls made on the
    // worker, which must outlive the service.
    StatusItemHostExtension(std::string id, platform::Worker& worker);
    // Publishes the given service; one that is a host service itself (as the live one is) is
    // published as it is, so its other interfaces stay reachable under the key.
    StatusItemHostExtension(std::string id, std::shared_ptr<StatusItemService> service);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Binds the service under "status-items"; the registry's error (the key already bound, the
    // declaration refused) propagates. The binding lasts as long as the context.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    const std::shared_ptr<StatusItemService>& service() const { return service_; }

private:
    ExtensionManifest manifest_;
    std::shared_ptr<StatusItemService> service_;
};

} // namespace vorlane
