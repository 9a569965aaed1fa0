// The runner link's methods on a service connection, answered by a runner service: what the
// runner program serves on each of its connections, and what an in-process listener serves.
#pragma once

#include "Hosting/RunnerLink/HostServiceTransport.h"
#include "Hosting/RunnerLink/RunnerService.h"
#include "Platform/Ipc/ServiceConnection.h"

#include <memory>

namespace vorlane {

// "setup" (data: the image path as UTF-8; reply: the JSON true or false; a path with a NUL in it
// is refused), "poll", "invoke" and "decorate" (data and reply: the service's bytes as they are),
// "decorations" (data ignored; reply: the service's identifiers). Any other method is answered
// with empty data. The handler keeps the service. Throws
// std::invalid_argument for a null service.
platform::ServiceConnection::RequestHandler
runnerServiceRequests(std::shared_ptr<RunnerService> service);

// The runner's way to the host's services over its connection to the host: each call one
// "callService" request of the connection, absent once the connection is gone or lost. Holds the
// connection weakly, so the service it is given to never keeps its own connection alive.
std::shared_ptr<HostServiceTransport>
hostServicesOver(std::weak_ptr<platform::ServiceConnection> connection);

// Serves every connection it is given with its one service, so they all share one loaded
// extension: a set-up on any of them answers true for all once one has succeeded. Main thread.
class RunnerListenerDelegate final {
public:
    // Throws std::invalid_argument for a null service.
    explicit RunnerListenerDelegate(std::shared_ptr<RunnerService> service);

    // Every connection is accepted; answers true.
    bool accept(const std::shared_ptr<platform::ServiceConnection>& connection);

private:
    std::shared_ptr<RunnerService> service_;
};

} // namespace vorlane
