// Answering service invocations from the runner out of the host's service catalog.
#include "Hosting/RunnerLink/HostServiceEndpoint.h"

#include "Engine/Extensions/ServiceInvoking.h"
#include "Engine/Resolution/ServiceInvocation.h"
#include "Platform/Scheduling/MainThread.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

namespace vorlane {

namespace {

LinkBytes absentAnswer() {
    return writeLinkRecord(ServiceInvocationResult::absent()).value_or(LinkBytes{});
}

// A free coroutine with the catalog by value: its frame shares ownership, so the endpoint may go
// away while the service is still working.
platform::Task<LinkBytes> answer(std::shared_ptr<HostServiceResolving> catalog, LinkBytes request) {
    auto invocation = readLinkRecord<ServiceInvocation>(request);
    if (!invocation) {
        co_return absentAnswer();
    }
    // One null check covers two cases, a key without a service and a service that does not offer
    // ServiceInvoking.
    const auto service = hostServiceAs<ServiceInvoking>(catalog->service(invocation->serviceKey));
    if (!service) {
        co_return absentAnswer();
    }
    const ServiceInvocationResult result = co_await service->invokeService(
        std::move(invocation->methodKey), std::move(invocation->argumentData));
    // A result that cannot be coded, such as one holding text that is not UTF-8, reaches the
    // runner as absent.
    co_return writeLinkRecord(result).value_or(absentAnswer());
}

} // namespace

HostServiceEndpoint::HostServiceEndpoint(std::shared_ptr<HostServiceResolving> catalog)
    : catalog_(std::move(catalog)) {
    if (!catalog_) {
        throw std::invalid_argument("HostServiceEndpoint: the catalog is null");
    }
}

platform::Task<LinkBytes> HostServiceEndpoint::handle(LinkBytes request) {
    // Asserted here, not in the coroutine, so the check runs in the caller's own call.
    platform::assertMainThread("HostServiceEndpoint.handle");
    return answer(catalog_, std::move(request));
}

} // namespace vorlane
