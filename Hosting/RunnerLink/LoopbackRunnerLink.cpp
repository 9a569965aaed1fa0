// Handing request bytes to the in-process runner service.
#include "Hosting/RunnerLink/LoopbackRunnerLink.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

namespace {

// Each holds the service until its reply is in.
platform::Task<LinkBytes> pollThrough(std::shared_ptr<RunnerService> service, LinkBytes order) {
    // Awaiting here keeps the service parameter in the coroutine frame; returning the service's
    // task directly would drop that share at once.
    co_return co_await service->poll(std::move(order));
}

platform::Task<LinkBytes> invokeThrough(std::shared_ptr<RunnerService> service,
                                        LinkBytes invocation) {
    co_return co_await service->invoke(std::move(invocation));
}

// Wraps a reply that is already complete, for the two requests the service answers without a task.
platform::Task<LinkBytes> answered(LinkBytes bytes) {
    co_return bytes;
}

} // namespace

LoopbackRunnerLink::LoopbackRunnerLink(std::shared_ptr<RunnerService> service)
    : service_(std::move(service)) {
    if (!service_) {
        throw std::invalid_argument("LoopbackRunnerLink: the service is null");
    }
}

platform::Task<LinkBytes> LoopbackRunnerLink::sendPoll(LinkBytes order) {
    return pollThrough(service_, std::move(order));
}

platform::Task<LinkBytes> LoopbackRunnerLink::sendInvoke(LinkBytes invocation) {
    return invokeThrough(service_, std::move(invocation));
}

platform::Task<LinkBytes> LoopbackRunnerLink::sendDecorationIDs() {
    // The service runs inside this call, before the task exists, so the task needs only the bytes
    // and no share of the service.
    return answered(service_->decorationIDs());
}

platform::Task<LinkBytes> LoopbackRunnerLink::sendDecorate(LinkBytes request) {
    // Passing request as an lvalue is enough, as decorate has finished with its reply when this
    // returns.
    return answered(service_->decorate(request));
}

} // namespace vorlane
