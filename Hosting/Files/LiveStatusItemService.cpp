// StatusNotifierItem registrations, read on a worker.
#include "Hosting/Files/LiveStatusItemService.h"

#include <nlohmann/json.hpp>

#include <map>

namespace vorlane {

std::vector<StatusItemInfo> statusItemsFromOwners(const std::vector<std::string>& ownerIds) {
    std::vector<StatusItemInfo> result;
    std::map<std::string, int> counted;
    for (const auto& owner : ownerIds) {
        if (owner.empty()) {
            continue;
        }
        const int index = counted[owner]++;
        result.push_back(StatusItemInfo{
            ItemIdentity{"status:" + owner + ":" + std::to_string(index)}, owner, owner});
    }
    return result;
}

LiveStatusItemService::LiveStatusItemService(platform::Worker& worker, std::string busAddress,
                                             std::chrono::milliseconds callTimeout)
    : worker_(&worker),
      bus_(std::make_shared<platform::StatusNotifierWatcher>(busAddress, callTimeout)),
      watcher_(busAddress) {}

namespace {

platform::Task<std::vector<StatusItemInfo>>
readItems(platform::Worker* worker, std::shared_ptr<platform::StatusNotifierWatcher> bus) {
    auto read = [bus = std::move(bus)] { return bus->itemIds(LiveStatusItemService::kMaxItems); };
    const auto owners = co_await platform::runOffMain(*worker, read);
    co_return statusItemsFromOwners(owners);
}

platform::Task<ServiceInvocationResult> invoke(platform::Worker* worker,
                                               std::shared_ptr<platform::StatusNotifierWatcher> bus,
                                               std::string methodKey) {
    if (methodKey != StatusItemService::currentStatusItemsMethod) {
        co_return ServiceInvocationResult::absent();
    }
    const auto items = co_await readItems(worker, std::move(bus));
    nlohmann::json array = nlohmann::json::array();
    for (const auto& item : items) {
        array.push_back(toJson(item));
    }
    const std::string text = array.dump();
    co_return ServiceInvocationResult::value(std::vector<std::uint8_t>(text.begin(), text.end()));
}

} // namespace

platform::Task<std::vector<StatusItemInfo>> LiveStatusItemService::currentStatusItems() {
    return readItems(worker_, bus_);
}

platform::Task<ServiceInvocationResult>
LiveStatusItemService::invokeService(std::string methodKey, std::vector<std::uint8_t>) {
    return invoke(worker_, bus_, std::move(methodKey));
}

} // namespace vorlane
