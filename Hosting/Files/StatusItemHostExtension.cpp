// Publishing the status item service.
#include "Hosting/Files/StatusItemHostExtension.h"

#include "Hosting/Files/LiveStatusItemService.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/BuiltInManifest.h"

#include <utility>

namespace vorlane {

// Declares a host service contribution in its manifest and, on activation, binds a status item
// service in the context's registry. The constructor taking a worker makes a live service and
// delegates to the other one, so both kinds are set up and published the same way.
StatusItemHostExtension::StatusItemHostExtension(std::string id, platform::Worker& worker)
    : StatusItemHostExtension(std::move(id), std::make_shared<LiveStatusItemService>(worker)) {}

StatusItemHostExtension::StatusItemHostExtension(std::string id,
                                                 std::shared_ptr<StatusItemService> service)
    : manifest_(
          builtInSourceManifest(std::move(id), "Menu bar items service",
                                "Provides the system menu bar extras to consuming extensions.",
                                {ContributionKind::hostService})),
      service_(std::move(service)) {}

void StatusItemHostExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("StatusItemHostExtension.activate");
    // The cast shares ownership with service_, so the registry and this extension refer to one
    // object. A service that is no HostService gives null here and is wrapped by makeHostService
    // instead.
    std::shared_ptr<HostService> published = std::dynamic_pointer_cast<HostService>(service_);
    if (!published) {
        published = makeHostService(service_);
    }
    // The token is not kept: withdrawing the context withdraws the binding with it.
    (void)context->hostServices()->registerService(std::move(published),
                                                   std::string(StatusItemService::serviceKey));
}

} // namespace vorlane
