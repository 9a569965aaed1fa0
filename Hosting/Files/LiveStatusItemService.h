// The status item service over the desktop's StatusNotifierItem host: the items registered with
// the watcher ("org.kde.StatusNotifierWatcher") on the session bus, each named by its owner's
// "Id" and counted from 0 per owner. Every bus call is made on a worker with a time-out, so a
// hung watcher or item answers nothing rather than holding the bar. A session whose desktop runs
// no watcher (a plain window manager's) would leave every application with nobody to register
// with, so the service keeps one itself on such a bus for as long as it lives, and leaves the name
// to the desktop's own where there is one. Also answers "currentStatusItems" for callers across
// the runner link, as JSON.
#pragma once

#include "Engine/Extensions/HostService.h"
#include "Engine/Extensions/ServiceInvoking.h"
#include "Platform/Bus/FallbackStatusNotifierWatcher.h"
#include "Platform/Bus/StatusNotifierWatcher.h"
#include "Platform/Scheduling/Worker.h"
#include "Sources/StatusItems/StatusItemService.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {

// The items in registration order, by their owners' ids: an owner's items are counted from 0
// in the order met; an empty id is left out.
std::vector<StatusItemInfo> statusItemsFromOwners(const std::vector<std::string>& ownerIds);

// A host service in its own right, so a consumer finds it both as the status item service and
// as the invoking end of the runner link under the one key.
class LiveStatusItemService final : public StatusItemService,
                                    public ServiceInvoking,
                                    public HostService {
public:
    static constexpr std::size_t kMaxItems = 64;

    // An empty address is the user's session bus. The worker must outlive every call in flight,
    // and must not run its jobs on the thread that makes the service: the watcher kept here
    // answers on that thread's GLib main context, which a bus call blocking it would hold.
    LiveStatusItemService(platform::Worker& worker, std::string busAddress = {},
                          std::chrono::milliseconds callTimeout = std::chrono::milliseconds(500));

    platform::Task<std::vector<StatusItemInfo>> currentStatusItems() override;
    platform::Task<ServiceInvocationResult>
    invokeService(std::string methodKey, std::vector<std::uint8_t> argument) override;

private:
    platform::Worker* worker_;
    std::shared_ptr<platform::StatusNotifierWatcher> bus_;
    platform::FallbackStatusNotifierWatcher watcher_;
};

} // namespace vorlane
