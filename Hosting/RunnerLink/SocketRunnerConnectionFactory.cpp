// Starting, connecting, watching and ending runner processes.
#include "Hosting/RunnerLink/SocketRunnerConnectionFactory.h"

#include "Platform/Ipc/ChildProcess.h"
#include "Platform/Ipc/SocketServiceConnection.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace vorlane {
namespace {

// How long a runner asked to end may take before it is killed.
constexpr platform::Duration kEndGrace = std::chrono::seconds(2);
// The same for a runner ended while the bar runs (one that hangs, or is switched off): the bar
// waits for it, so not for long.
constexpr platform::Duration kEndWhileRunningGrace = std::chrono::milliseconds(200);

platform::Task<LinkBytes> answerRunner(std::shared_ptr<HostServiceEndpoint> endpoint,
                                       std::string method, LinkBytes data) {
    if (method != "callService") {
        co_return LinkBytes{};
    }
    co_return co_await endpoint->handle(std::move(data));
}

// A fresh folder only this user can enter (mkdtemp makes it 0700), under the user's runtime
// folder when there is one.
std::optional<std::filesystem::path> makePrivateFolder() {
    std::filesystem::path base = "/tmp";
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        std::error_code error;
        const std::filesystem::path candidate(runtime);
        if (candidate.is_absolute() && std::filesystem::is_directory(candidate, error)) {
            base = candidate;
        }
    }
    std::string pattern = (base / "vorlane-runners-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return std::nullopt;
    }
    return std::filesystem::path(pattern);
}

} // namespace

struct SocketRunnerConnectionFactory::State : std::enable_shared_from_this<State> {
    struct Entry {
        std::shared_ptr<platform::ServiceConnection> connection;
        pid_t process = -1;
        std::uint64_t generation = 0;
    };

    std::string program;
    std::shared_ptr<HostServiceEndpoint> endpoint;
    std::optional<std::filesystem::path> folder;
    std::uint64_t made = 0;
    std::map<std::string, Entry> entries;
    // Every runner started and not yet reaped, replaced ones included.
    std::set<pid_t> running;
    std::function<void(const std::string&)> onRunnerDeath;

    // A runner whose connection was replaced and then let go of leaves by itself; it is reaped
    // here rather than staying a zombie until the factory goes.
    void reapEnded() {
        for (auto process = running.begin(); process != running.end();) {
            process = platform::reapChildProcessIfEnded(*process) ? running.erase(process)
                                                                  : std::next(process);
        }
    }

    void lost(const std::string& id, std::uint64_t generation, pid_t process) {
        if (running.erase(process) > 0) {
            platform::endChildProcess(process, kEndGrace);
        }
        const auto found = entries.find(id);
        if (found == entries.end() || found->second.generation != generation) {
            return; // replaced already: the newer entry is not this one's to remove
        }
        entries.erase(found);
        if (auto report = onRunnerDeath) {
            report(id);
        }
    }
};

SocketRunnerConnectionFactory::SocketRunnerConnectionFactory(
    std::string runnerProgram, std::shared_ptr<HostServiceEndpoint> endpoint)
    : state_(std::make_shared<State>()) {
    if (runnerProgram.empty()) {
        throw std::invalid_argument("SocketRunnerConnectionFactory: no runner program");
    }
    if (!endpoint) {
        throw std::invalid_argument("SocketRunnerConnectionFactory: the endpoint is null");
    }
    state_->program = std::move(runnerProgram);
    state_->endpoint = std::move(endpoint);
}

SocketRunnerConnectionFactory::~SocketRunnerConnectionFactory() {
    platform::assertMainThread("SocketRunnerConnectionFactory.end");
    const auto state = std::move(state_);
    state->onRunnerDeath = nullptr;
    auto entries = std::exchange(state->entries, {});
    for (auto& [id, entry] : entries) {
        entry.connection->setInvalidationHandler(nullptr);
        entry.connection->invalidate();
    }
    const auto running = std::exchange(state->running, {});
    for (const pid_t process : running) {
        platform::endChildProcess(process, kEndGrace);
    }
    if (state->folder) {
        std::error_code ignored;
        std::filesystem::remove_all(*state->folder, ignored);
    }
}

std::shared_ptr<RunnerTransport>
SocketRunnerConnectionFactory::makeTransport(const std::string& extensionId) {
    return makeSocketTransport(extensionId);
}

std::shared_ptr<SocketRunnerTransport>
SocketRunnerConnectionFactory::makeSocketTransport(const std::string& extensionId) {
    platform::assertMainThread("SocketRunnerConnectionFactory.makeTransport");
    State& state = *state_;
    state.reapEnded();
    if (!state.folder) {
        state.folder = makePrivateFolder();
        if (!state.folder) {
            return nullptr;
        }
    }
    const std::uint64_t generation = ++state.made;
    // Named by a counter, never by the identifier, so nothing an extension is called can reach
    // the path.
    const std::string socket = (*state.folder / ("runner-" + std::to_string(generation))).string();
    const auto process = platform::startChildProcess(state.program, {"--listen", socket});
    if (!process) {
        return nullptr;
    }
    state.running.insert(*process);

    auto connection = platform::connectServiceSocket(socket);
    connection->setRequestHandler(
        [endpoint = state.endpoint](std::string method, platform::ServiceBytes data) {
            return answerRunner(endpoint, std::move(method), std::move(data));
        });
    std::weak_ptr<State> weak = state_;
    connection->setInvalidationHandler([weak, extensionId, generation, process = *process] {
        platform::mainExecutor().post([weak, extensionId, generation, process] {
            if (const auto alive = weak.lock()) {
                alive->lost(extensionId, generation, process);
            }
        });
    });
    state.entries[extensionId] = State::Entry{connection, *process, generation};
    return std::make_shared<SocketRunnerTransport>(std::move(connection));
}

void SocketRunnerConnectionFactory::endRunner(const std::string& extensionId) {
    platform::assertMainThread("SocketRunnerConnectionFactory.endRunner");
    State& state = *state_;
    const auto found = state.entries.find(extensionId);
    if (found == state.entries.end()) {
        return;
    }
    // Out of the table before the connection goes, so its loss reports nothing.
    const State::Entry entry = std::move(found->second);
    state.entries.erase(found);
    entry.connection->setInvalidationHandler(nullptr);
    entry.connection->invalidate();
    if (state.running.erase(entry.process) > 0) {
        platform::endChildProcess(entry.process, kEndWhileRunningGrace);
    }
}

void SocketRunnerConnectionFactory::setOnRunnerDeath(
    std::function<void(const std::string&)> onRunnerDeath) {
    platform::assertMainThread("SocketRunnerConnectionFactory.setOnRunnerDeath");
    state_->onRunnerDeath = std::move(onRunnerDeath);
}

bool SocketRunnerConnectionFactory::hasConnection(const std::string& extensionId) const {
    return state_->entries.contains(extensionId);
}

std::size_t SocketRunnerConnectionFactory::connectionCount() const {
    return state_->entries.size();
}

std::optional<pid_t>
SocketRunnerConnectionFactory::runnerProcess(const std::string& extensionId) const {
    const auto found = state_->entries.find(extensionId);
    if (found == state_->entries.end()) {
        return std::nullopt;
    }
    return found->second.process;
}

} // namespace vorlane
