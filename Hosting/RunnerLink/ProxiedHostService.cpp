// Forwarding a runner-side service call to the host.
#include "Hosting/RunnerLink/ProxiedHostService.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

namespace {

// Holds the transport until the reply is in.
platform::Task<ServiceInvocationResult> callThrough(std::shared_ptr<HostServiceTransport> transport,
                                                    ServiceInvocation invocation) {
    // The await keeps the transport parameter alive; handing back its task directly would not.
    co_return co_await transport->callService(std::move(invocation));
}

} // namespace

ProxiedHostService::ProxiedHostService(std::string serviceKey,
                                       std::shared_ptr<HostServiceTransport> transport)
    : serviceKey_(std::move(serviceKey)), transport_(std::move(transport)) {
    // Checked once here, so that callThrough can use the transport without a test.
    if (!transport_) {
        throw std::invalid_argument("ProxiedHostService: the transport is null");
    }
}

platform::Task<ServiceInvocationResult>
ProxiedHostService::invokeService(std::string methodKey, std::vector<std::uint8_t> argument) {
    // The key is copied because the proxy may be called again. The task holds the transport and
    // the invocation but not this proxy, which may be released during the call.
    return callThrough(transport_,
                       ServiceInvocation{serviceKey_, std::move(methodKey), std::move(argument)});
}

} // namespace vorlane
