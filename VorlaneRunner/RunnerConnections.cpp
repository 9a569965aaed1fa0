// Serving each runner connection with a runner service of its own.
#include "VorlaneRunner/RunnerConnections.h"

#include "Hosting/RunnerLink/RunnerService.h"
#include "Platform/Scheduling/Task.h"

#include <utility>

namespace vorlane {
namespace {

platform::ServiceBytes textBytes(const std::string& text) {
    return platform::ServiceBytes(text.begin(), text.end());
}

platform::Task<platform::ServiceBytes> serve(std::shared_ptr<RunnerService> service,
                                             std::string method, platform::ServiceBytes data) {
    if (method == "setup") {
        std::string path(data.begin(), data.end());
        // A path with a NUL in it would name another file to the loader than the one asked for.
        bool ready = false;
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
    co_return platform::ServiceBytes{};
}

} // namespace

void RunnerConnections::State::accept(std::shared_ptr<platform::ServiceConnection> connection) {
    ++accepted;
    auto service = std::make_shared<RunnerService>(reader);
    connection->setRequestHandler([service](std::string method, platform::ServiceBytes data) {
        return serve(service, std::move(method), std::move(data));
    });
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
