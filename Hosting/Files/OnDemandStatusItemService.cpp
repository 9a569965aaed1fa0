// Making the live status item service at the first call.
#include "Hosting/Files/OnDemandStatusItemService.h"

#include "Platform/Scheduling/MainThread.h"

#include <utility>

namespace vorlane {

// Forwards both status item calls to one LiveStatusItemService, which live() builds on the first
// of them and keeps for the later ones; the constructor only stores the worker's address.
OnDemandStatusItemService::OnDemandStatusItemService(platform::Worker& worker) : worker_(&worker) {}

LiveStatusItemService& OnDemandStatusItemService::live() {
    platform::assertMainThread("OnDemandStatusItemService.live");
    // Being confined to the main thread lets this null check and the creation go without a lock.
    if (!live_) {
        live_ = std::make_unique<LiveStatusItemService>(*worker_);
    }
    return *live_;
}

platform::Task<std::vector<StatusItemInfo>> OnDemandStatusItemService::currentStatusItems() {
    return live().currentStatusItems();
}

platform::Task<ServiceInvocationResult>
OnDemandStatusItemService::invokeService(std::string methodKey,
                                         std::vector<std::uint8_t> argument) {
    return live().invokeService(std::move(methodKey), std::move(argument));
}

} // namespace vorlane
