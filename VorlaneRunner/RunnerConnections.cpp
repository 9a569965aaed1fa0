// Serving each runner connection with a runner service of its own.
#include "VorlaneRunner/RunnerConnections.h"

#include "Hosting/RunnerLink/RunnerService.h"
#include "Hosting/RunnerLink/RunnerServiceRequests.h"

#include <utility>

namespace vorlane {

void RunnerConnections::State::accept(std::shared_ptr<platform::ServiceConnection> connection) {
    ++accepted;
    // The extension the connection loads reaches the bar's services back over the same link.
    connection->setRequestHandler(runnerServiceRequests(
        std::make_shared<RunnerService>(reader, hostServicesOver(connection))));
    std::weak_ptr<State> weak = weak_from_this();
    std::weak_ptr<platform::ServiceConnection> weakConnection = connection;
    // The connection drops its handler, and with it the service, when it ends.
    connection->setInvalidationHandler([weak, weakConnection] {
        const auto state = weak.lock();
        const auto ended = weakConnection.lock();
        if (!state || !ended) {
            return;
        }
        state->open.erase(ended);
        if (state->open.empty() && state->onLastClosed) {
            state->onLastClosed();
        }
    });
    open.insert(std::move(connection));
}

RunnerConnections::RunnerConnections(std::string socketPath,
                                     std::shared_ptr<const SignatureReader> reader,
                                     std::function<void()> onLastClosed)
    : state_(std::make_shared<State>()),
      listener_(std::move(socketPath),
                [state = std::weak_ptr<State>(state_)](
                    std::shared_ptr<platform::ServiceConnection> connection) {
                    if (const auto alive = state.lock()) {
                        alive->accept(std::move(connection));
                    }
                }) {
    state_->reader = std::move(reader);
    state_->onLastClosed = std::move(onLastClosed);
}

} // namespace vorlane
