// The status item service made at its first call: the bar offers it to extensions in runners
// under "status-items", and only a call makes it, so a bar whose extensions never ask keeps no
// status notifier watcher of its own on the session bus.
#pragma once

#include "Engine/Extensions/HostService.h"
#include "Engine/Extensions/ServiceInvoking.h"
#include "Hosting/Files/LiveStatusItemService.h"
#include "Platform/Scheduling/Worker.h"
#include "Sources/StatusItems/StatusItemService.h"

#include <memory>

namespace vorlane {

// Main thread only. The worker must outlive the service and every call in flight.
class OnDemandStatusItemService final : public StatusItemService,
                                        public ServiceInvoking,
                                        public HostService {
public:
    explicit OnDemandStatusItemService(platform::Worker& worker);

    platform::Task<std::vector<StatusItemInfo>> currentStatusItems() override;
    platform::Task<ServiceInvocationResult>
    invokeService(std::string methodKey, std::vector<std::uint8_t> argument) override;

    // Whether a call has made the live service yet.
    bool isMade() const { return live_ != nullptr; }

private:
    LiveStatusItemService& live();

    platform::Worker* worker_;
    std::unique_ptr<LiveStatusItemService> live_;
};

} // namespace vorlane
