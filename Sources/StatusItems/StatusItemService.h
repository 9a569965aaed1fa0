// The menu bar extras the status item source lists, directly or through a service proxy for a
// source hosted out of process.
#pragma once

#include "Engine/Extensions/ServiceInvoking.h"
#include "Engine/Model/HostServiceKeys.h"
#include "Platform/Scheduling/Task.h"
#include "Sources/StatusItems/StatusItemInfo.h"

#include <memory>
#include <string_view>
#include <vector>

namespace vorlane {

// Main thread; nothing fails.
class StatusItemService {
public:
    static constexpr std::string_view serviceKey = HostServiceKeys::statusItems;
    // The one method of the service as an isolated caller invokes it.
    static constexpr std::string_view currentStatusItemsMethod = "currentStatusItems";

    virtual ~StatusItemService() = default;

    // The extras in the order to show them; empty when they cannot be read.
    virtual platform::Task<std::vector<StatusItemInfo>> currentStatusItems() = 0;
};

// Asks a service proxy for "currentStatusItems" with no argument bytes and reads the answer as
// a JSON array of records; a failure, an absent method or bytes that do not read give an empty
// list.
class IsolatedStatusItemService final : public StatusItemService {
public:
    explicit IsolatedStatusItemService(std::shared_ptr<ServiceInvoking> proxy);
    platform::Task<std::vector<StatusItemInfo>> currentStatusItems() override;

private:
    std::shared_ptr<ServiceInvoking> proxy_;
};

} // namespace vorlane
