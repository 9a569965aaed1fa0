// Raising the runner's wire items to source items whose capabilities forward across the link.
#include "Hosting/RunnerLink/IsolatedSource.h"

#include "Engine/Resolution/WireLowering.h"
#include "Hosting/RunnerLink/TransportErrors.h"
#include "Platform/Scheduling/MainThread.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

namespace {

// Everything comes by value because the coroutine frame must own it across the await; the source
// item whose handler started the call may be gone before the runner answers.
platform::Task<CapabilityBytes> forward(std::shared_ptr<RunnerTransport> transport, std::string key,
                                        ItemIdentity identity, CapabilityBytes argument) {
    // Named rather than a temporary in the co_await: g++ 12 mishandles aggregate temporaries
    // there.
    CapabilityInvocation invocation{key, std::move(argument), std::move(identity)};
    const CapabilityInvocationResult result = co_await transport->invoke(std::move(invocation));
    if (const auto* value = result.as<CapabilityInvocationResult::Value>()) {
        co_return value->bytes;
    }
    if (const auto* failure = result.as<CapabilityInvocationResult::Failure>()) {
        // The invocation was given a copy of key, so the original is still whole to name the
        // capability in either error.
        throw TransportFailure::handlerThrew(std::move(key), failure->text);
    }
    // Reached when the result is neither a value nor a failure.
    throw TransportAbsence::keyNotVendedByRunner(std::move(key));
}

// Shares the transport with every raised item, so handlers keep it alive after the source itself
// is released.
platform::Task<std::vector<SourceItem>> itemsOver(std::shared_ptr<RunnerTransport> transport,
                                                  std::vector<OrderedItem> order) {
    const std::vector<WireSourceItem> wire = co_await transport->pollItems(std::move(order));
    std::vector<SourceItem> items;
    items.reserve(wire.size());
    for (const auto& item : wire) {
        items.push_back(IsolatedSource::raisedFromWire(item, transport));
    }
    co_return items;
}

} // namespace

IsolatedSource::IsolatedSource(std::string id, bool readsOrder,
                               std::shared_ptr<RunnerTransport> transport)
    : id_(std::move(id)), readsOrder_(readsOrder), transport_(std::move(transport)) {
    // Tests the member, since the parameter has already been moved from.
    if (!transport_) {
        throw std::invalid_argument("IsolatedSource: the transport is null");
    }
}

platform::Task<std::vector<SourceItem>> IsolatedSource::items(std::vector<OrderedItem> order) {
    platform::assertMainThread("IsolatedSource.items");
    return itemsOver(transport_, std::move(order));
}

SourceItem IsolatedSource::raisedFromWire(const WireSourceItem& item,
                                          std::shared_ptr<RunnerTransport> transport) {
    CapabilitySet capabilities;
    for (const auto& key : item.capabilityKeys) {
        // The key and identity are copied because item refers into a list that goes away when
        // itemsOver ends. The lambda only passes copies to forward and is no coroutine itself: a
        // coroutine would reach its captures through the lambda object and break if the handler
        // were destroyed during the await. Its captures are never moved out, so one handler can
        // serve repeated calls.
        RawCapabilityHandler handler = [transport, key,
                                        identity = item.identity](CapabilityBytes argument) {
            return forward(transport, key, identity, std::move(argument));
        };
        capabilities.vendRaw(key, std::move(handler));
    }
    return SourceItem{item.id,
                      item.identity,
                      item.placement,
                      toRenderSpec(item.render),
                      std::move(capabilities),
                      item.traits};
}

} // namespace vorlane
