// Runner-side coding of host-service calls over a byte exchange.
#include "Hosting/RunnerLink/ByteHostServiceTransport.h"

#include "Platform/Scheduling/MainThread.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

namespace vorlane {

namespace {

platform::Task<ServiceInvocationResult> callOver(ByteHostServiceTransport::Send send,
                                                 ServiceInvocation invocation) {
    auto request = writeLinkRecord(invocation);
    if (!request) {
        co_return ServiceInvocationResult::absent();
    }
    const LinkBytes reply = co_await send(std::move(*request));
    co_return readLinkRecord<ServiceInvocationResult>(reply).value_or(
        ServiceInvocationResult::absent());
}

} // namespace

ByteHostServiceTransport::ByteHostServiceTransport(Send send) : send_(std::move(send)) {
    if (!send_) {
        throw std::invalid_argument("ByteHostServiceTransport: the send function is empty");
    }
}

platform::Task<ServiceInvocationResult>
ByteHostServiceTransport::callService(ServiceInvocation invocation) {
    platform::assertMainThread("ByteHostServiceTransport.callService");
    return callOver(send_, std::move(invocation));
}

} // namespace vorlane
