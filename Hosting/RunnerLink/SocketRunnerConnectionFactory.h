// Runners as child processes: one runner program per extension, started listening on a socket
// in a private folder, with the host's services offered on the same connection.
#pragma once

#include "Hosting/RunnerLink/HostServiceEndpoint.h"
#include "Hosting/RunnerLink/RunnerTransport.h"
#include "Hosting/RunnerLink/SocketRunnerTransport.h"

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorlane {

// Main thread only; needs the main loop.
// - makeTransport starts a runner of its own for the extension ("<program> --listen <socket>",
//   no shell), connects to it (requests made while the runner is still starting wait for it),
//   and keeps that one connection for the identifier: a newer one replaces the older in the
//   table. The factory sends no set-up; SocketRunnerTransport::setup names the image.
// - The runner's requests "callService" are answered by the host service endpoint.
// - A connection lost (its runner died, closed it, broke the link, or never came up) ends its
//   runner and reaps it; when that connection is still the one kept for its identifier, its
//   entry is removed and then onRunnerDeath is called with the identifier, on a later turn of the
//   main executor, once per connection. The loss of a connection already replaced reports
//   nothing and leaves the newer entry alone.
// - Destroying the factory ends every runner it started (SIGTERM, then reaped; killed after a
//   short grace) and ends the calls still waiting on them with their fallbacks.
class SocketRunnerConnectionFactory final : public RunnerTransportFactory {
public:
    // Throws std::invalid_argument for an empty program path or a null endpoint.
    SocketRunnerConnectionFactory(std::string runnerProgram,
                                  std::shared_ptr<HostServiceEndpoint> endpoint);
    ~SocketRunnerConnectionFactory() override;
    SocketRunnerConnectionFactory(const SocketRunnerConnectionFactory&) = delete;
    SocketRunnerConnectionFactory& operator=(const SocketRunnerConnectionFactory&) = delete;

    // Null when no private folder can be made or the runner cannot be started.
    std::shared_ptr<RunnerTransport> makeTransport(const std::string& extensionId) override;
    std::shared_ptr<SocketRunnerTransport> makeSocketTransport(const std::string& extensionId);

    // Ends the runner kept for the identifier, if any, without reporting it lost: the calls
    // waiting on it end with their fallbacks.
    void endRunner(const std::string& extensionId);

    // May be set or replaced at any time; none at first.
    void setOnRunnerDeath(std::function<void(const std::string& extensionId)> onRunnerDeath);

    bool hasConnection(const std::string& extensionId) const;
    std::size_t connectionCount() const;
    // The process of the runner kept for the identifier.
    std::optional<pid_t> runnerProcess(const std::string& extensionId) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace vorlane
