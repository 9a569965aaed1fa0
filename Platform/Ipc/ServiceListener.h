// The listening end of the service link: a Unix stream socket at a path, whose connections from
// the expected user are handed over as ServiceConnections.
#pragma once

#include "Platform/Ipc/ServiceConnection.h"
#include "Platform/Ipc/SocketServiceConnection.h"

#include <functional>
#include <memory>
#include <string>

namespace vorlane::platform {

// Main thread only; needs the main loop.
class ServiceListener final {
public:
    using AcceptHandler = std::function<void(std::shared_ptr<ServiceConnection>)>;

    // Listens at `path`, which must not exist yet (the socket is made there, so its folder's
    // mode decides who may even try). Each connection whose peer runs as the expected user (see
    // ServiceSocketOptions) goes to `onAccept` on the main thread; any other is closed unseen.
    // Throws std::system_error when the socket cannot be made there, std::invalid_argument for
    // a path too long for a socket address, std::logic_error without a main loop to watch with.
    ServiceListener(std::string path, AcceptHandler onAccept, ServiceSocketOptions options = {});
    // Stops listening and removes the socket; connections already handed over live on.
    ~ServiceListener();
    ServiceListener(const ServiceListener&) = delete;
    ServiceListener& operator=(const ServiceListener&) = delete;

    const std::string& path() const { return path_; }

private:
    struct State;
    std::string path_;
    std::shared_ptr<State> state_;
};

} // namespace vorlane::platform
