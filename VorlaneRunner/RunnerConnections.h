// The runner's connections: each connection of this user served by a runner service of its own,
// which loads that connection's one extension image and answers its polls, invocations and
// decorations; the extension calls the host's services back over the same connection.
#pragma once

#include "Engine/Trust/SignatureReader.h"
#include "Platform/Ipc/ServiceConnection.h"
#include "Platform/Ipc/ServiceListener.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace vorlane {

// Main thread only; needs the main loop. Each connection is served as runnerServiceRequests says
// (Hosting/RunnerLink/RunnerServiceRequests.h), by a runner service of its own.
class RunnerConnections final {
public:
    // Listens at `socketPath` (see ServiceListener, whose failures it throws). `onLastClosed`
    // runs each time a connection closes and none is left.
    RunnerConnections(std::string socketPath, std::shared_ptr<const SignatureReader> reader,
                      std::function<void()> onLastClosed);
    RunnerConnections(const RunnerConnections&) = delete;
    RunnerConnections& operator=(const RunnerConnections&) = delete;

    std::size_t openCount() const { return state_->open.size(); }
    std::size_t acceptedCount() const { return state_->accepted; }

private:
    struct State : std::enable_shared_from_this<State> {
        std::shared_ptr<const SignatureReader> reader;
        std::function<void()> onLastClosed;
        std::set<std::shared_ptr<platform::ServiceConnection>> open;
        std::size_t accepted = 0;

        void accept(std::shared_ptr<platform::ServiceConnection> connection);
    };

    std::shared_ptr<State> state_;
    platform::ServiceListener listener_;
};

} // namespace vorlane
