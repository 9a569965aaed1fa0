// The runner transport over a service connection, through the shared byte-level coding.
#include "Hosting/RunnerLink/SocketRunnerTransport.h"

#include "Platform/Scheduling/MainThread.h"

#include <stdexcept>
#include <utility>

namespace vorlane {
namespace {

// Wraps one service connection in a shared link and answers the host's runner calls over it.
// Set-up goes straight to the link, while polls, invocations and decoration calls are handed to
// the byte transport built on that same link. A null connection is refused here, before either
// member exists, so the calls below use the link without testing it.
std::shared_ptr<ServiceConnectionLink>
linkOver(std::shared_ptr<platform::ServiceConnection> connection) {
    if (!connection) {
        throw std::invalid_argument("SocketRunnerTransport: the connection is null");
    }
    return std::make_shared<ServiceConnectionLink>(std::move(connection));
}

} // namespace

// The link must be declared before the byte transport in the class, since members are built in
// that order and the second is given the first.
SocketRunnerTransport::SocketRunnerTransport(
    std::shared_ptr<platform::ServiceConnection> connection)
    : link_(linkOver(std::move(connection))), bytes_(link_) {}

platform::Task<bool> SocketRunnerTransport::setup(std::string imagePath) {
    platform::assertMainThread("SocketRunnerTransport.setup");
    return link_->sendSetup(std::move(imagePath));
}

platform::Task<std::vector<WireSourceItem>>
SocketRunnerTransport::pollItems(std::vector<OrderedItem> order) {
    return bytes_.pollItems(std::move(order));
}

platform::Task<CapabilityInvocationResult>
SocketRunnerTransport::invoke(CapabilityInvocation invocation) {
    return bytes_.invoke(std::move(invocation));
}

platform::Task<std::vector<std::string>> SocketRunnerTransport::decorationIDs() {
    return bytes_.decorationIDs();
}

platform::Task<std::optional<WireDecorationResult>>
SocketRunnerTransport::decorate(DecorationRequest request) {
    return bytes_.decorate(std::move(request));
}

} // namespace vorlane
