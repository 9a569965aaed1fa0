// Forwarding polls and invocations straight to an in-process runner core.
#include "Hosting/RunnerLink/RunnerBackedTransport.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

namespace {

// Each holds the core until its answer is in.
platform::Task<std::vector<WireSourceItem>> pollCore(std::shared_ptr<RunnerCore> core,
                                                     std::vector<OrderedItem> order) {
    // The core parameter lives in this frame until the await ends, so releasing the transport
    // during a poll does not release the core under it.
    co_return co_await core->pollItems(std::move(order));
}

// Same pattern as pollCore. An exception from the core passes through the await to the caller, as
// nothing here turns it into a result.
platform::Task<CapabilityInvocationResult> invokeCore(std::shared_ptr<RunnerCore> core,
                                                      CapabilityInvocation invocation) {
    co_return co_await core->invoke(std::move(invocation));
}

} // namespace

RunnerBackedTransport::RunnerBackedTransport(std::shared_ptr<RunnerCore> core)
    : core_(std::move(core)) {
    if (!core_) {
        throw std::invalid_argument("RunnerBackedTransport: the core is null");
    }
}

platform::Task<std::vector<WireSourceItem>>
RunnerBackedTransport::pollItems(std::vector<OrderedItem> order) {
    // The task takes its own share of the core and no reference to this transport, so several
    // polls may be under way independently.
    return pollCore(core_, std::move(order));
}

platform::Task<CapabilityInvocationResult>
RunnerBackedTransport::invoke(CapabilityInvocation invocation) {
    return invokeCore(core_, std::move(invocation));
}

} // namespace vorlane
