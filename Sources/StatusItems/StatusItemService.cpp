// Listing status items through a service proxy.
#include "Sources/StatusItems/StatusItemService.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Json/DecodingError.h"
#include "Platform/Scheduling/MainThread.h"

#include <nlohmann/json.hpp>

#include <span>
#include <stdexcept>
#include <utility>

namespace vorlane {

namespace {

// Fetches the extras by a named call on the proxy and turns the reply bytes into records. The
// service's method only passes its proxy on to a free coroutine, which holds its own shared
// reference, so a suspended call does not depend on the service object staying alive. A reply that
// carries no value takes the same way out as one that cannot be decoded.
platform::Task<std::vector<StatusItemInfo>> askProxy(std::shared_ptr<ServiceInvoking> proxy) {
    platform::assertMainThread("IsolatedStatusItemService.currentStatusItems");
    std::string method(StatusItemService::currentStatusItemsMethod);
    std::vector<std::uint8_t> noArgument;
    const ServiceInvocationResult answer =
        co_await proxy->invokeService(std::move(method), std::move(noArgument));
    std::vector<StatusItemInfo> items;
    const auto* value = answer.as<ServiceInvocationResult::Value>();
    if (!value) {
        co_return items;
    }
    try {
        const nlohmann::json document = platform::JsonReader::parse(
            std::span<const std::uint8_t>(value->bytes.data(), value->bytes.size()));
        // Decoded as a whole before the assignment, so a throw at a later record never leaves a
        // partial list.
        items = decodeArray<StatusItemInfo>(platform::JsonReader(document));
    } catch (const platform::DecodingError&) {
        items.clear();
    }
    co_return items;
}

} // namespace

IsolatedStatusItemService::IsolatedStatusItemService(std::shared_ptr<ServiceInvoking> proxy)
    : proxy_(std::move(proxy)) {}

platform::Task<std::vector<StatusItemInfo>> IsolatedStatusItemService::currentStatusItems() {
    return askProxy(proxy_);
}

} // namespace vorlane
