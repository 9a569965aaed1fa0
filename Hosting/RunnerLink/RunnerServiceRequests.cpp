// Runner link methods answered by a runner service.
#include "Hosting/RunnerLink/RunnerServiceRequests.h"

#include "Hosting/RunnerLink/ByteHostServiceTransport.h"
#include "Platform/Scheduling/MainThread.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace vorlane {
namespace {

// Serves both directions of the runner link. Incoming requests reach the handler from
// runnerServiceRequests, which passes them to serve; that picks the service call by method name
// and turns its outcome into reply bytes. Outgoing host calls go from the transport made by
// hostServicesOver into callHost. The handler owns the service, whereas callHost locks its weak
// connection anew for each call.
platform::ServiceBytes textBytes(const std::string& text) {
    return platform::ServiceBytes(text.begin(), text.end());
}

// Takes its arguments by value because they must live in the coroutine frame while the service's
// answer is awaited.
platform::Task<platform::ServiceBytes> serve(std::shared_ptr<RunnerService> service,
                                             std::string method, platform::ServiceBytes data) {
    if (method == "setup") {
        std::string path(data.begin(), data.end());
        // A path with a NUL in it would name another file to the loader than the one asked for.
        bool ready = false;
        // The string was built from iterators, so an embedded NUL survives to be found: for the
        // three bytes a, NUL, b the search gives 1, setup is not called and the reply is "false".
        if (path.find('\0') == std::string::npos) {
            ready = co_await service->setup(std::move(path));
        }
        co_return textBytes(ready ? "true" : "false");
    }
    if (method == "poll") {
        co_return co_await service->poll(std::move(data));
    }
    if (method == "invoke") {
        co_return co_await service->invoke(std::move(data));
    }
    if (method == "decorations") {
        co_return service->decorationIDs();
    }
    if (method == "decorate") {
        co_return service->decorate(data);
    }
    // An unknown method does not throw; the asking side sees the same empty bytes that its link
    // gives for an absent reply.
    co_return platform::ServiceBytes{};
}

platform::Task<LinkBytes> callHost(std::weak_ptr<platform::ServiceConnection> weak,
                                   LinkBytes invocation) {
    // The locked pointer stays in the coroutine frame, so the connection outlives the wait for its
    // reply.
    const auto connection = weak.lock();
    if (!connection) {
        co_return LinkBytes{};
    }
    auto reply = co_await connection->request("callService", std::move(invocation));
    co_return reply ? std::move(*reply) : LinkBytes{};
}

} // namespace

std::shared_ptr<HostServiceTransport>
hostServicesOver(std::weak_ptr<platform::ServiceConnection> connection) {
    return std::make_shared<ByteHostServiceTransport>(
        [connection = std::move(connection)](LinkBytes invocation) {
            return callHost(connection, std::move(invocation));
        });
}

platform::ServiceConnection::RequestHandler
runnerServiceRequests(std::shared_ptr<RunnerService> service) {
    if (!service) {
        throw std::invalid_argument("runnerServiceRequests: the service is null");
    }
    // The lambda is no coroutine itself: it copies the service into serve's frame, so a request
    // under way does not depend on the handler object still existing.
    return [service = std::move(service)](std::string method, platform::ServiceBytes data) {
        return serve(service, std::move(method), std::move(data));
    };
}

RunnerListenerDelegate::RunnerListenerDelegate(std::shared_ptr<RunnerService> service)
    : service_(std::move(service)) {
    if (!service_) {
        throw std::invalid_argument("RunnerListenerDelegate: the service is null");
    }
}

bool RunnerListenerDelegate::accept(
    const std::shared_ptr<platform::ServiceConnection>& connection) {
    platform::assertMainThread("RunnerListenerDelegate.accept");
    connection->setRequestHandler(runnerServiceRequests(service_));
    return true;
}

} // namespace vorlane
