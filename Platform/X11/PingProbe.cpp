// The ping and the wait for its answer.
#include "Platform/X11/PingProbe.h"

#include "Platform/Logging/DebugLog.h"
#include "Platform/X11/XcbConnection.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

namespace vorlane::platform::x11 {

std::shared_ptr<PingProbe> PingProbe::connect(const char* displayName) {
    return std::shared_ptr<PingProbe>(
        new PingProbe(displayName ? std::optional<std::string>(displayName) : std::nullopt));
}

PingProbe::PingProbe(std::optional<std::string> displayName)
    : displayName_(std::move(displayName)) {}

XcbConnection* PingProbe::connection() {
    if (!connection_) {
        connection_ = XcbConnection::open(displayName_ ? displayName_->c_str() : nullptr);
        if (!connection_) {
            debugLog("ping probe: the display cannot be reached; no application is asked");
            return nullptr;
        }
        // Answers to pings go to the root, to whoever listens for its substructure.
        connection_->watch({connection_->root()});
    }
    return connection_.get();
}

PingProbe::~PingProbe() = default;

ResponsivenessAnswer PingProbe::probe(std::int32_t pid, Duration timeout) {
    return probeAll({pid}, timeout).front();
}

std::vector<ResponsivenessAnswer> PingProbe::probeAll(const std::vector<std::int32_t>& pids,
                                                      Duration timeout) {
    std::lock_guard lock(mutex_);
    std::vector<ResponsivenessAnswer> answers(pids.size(), ResponsivenessAnswer::answered);
    if (pids.empty()) {
        return answers;
    }
    auto* const opened = connection();
    if (!opened) {
        return answers;
    }
    auto& connection = *opened;
    const auto atom = [&](Atom name) { return connection.atom(name); };
    const auto list =
        connection.properties({PropertyRequest{connection.root(), atom(Atom::netClientList)}});
    if (!list[0]) {
        return answers;
    }
    const auto windows = list[0]->cardinals();
    std::vector<PropertyRequest> requests;
    for (const auto window : windows) {
        requests.push_back(PropertyRequest{window, atom(Atom::netWmPid)});
        requests.push_back(PropertyRequest{window, atom(Atom::wmProtocols)});
    }
    const auto values = connection.properties(requests);
    // The first window of each process that answers pings; none, and it counts as answering.
    std::map<std::uint32_t, std::uint32_t> windowOfProcess;
    for (std::size_t index = 0; index < windows.size(); ++index) {
        const auto& owner = values[index * 2];
        const auto& protocols = values[index * 2 + 1];
        const auto ownerPID = owner ? owner->firstCardinal() : std::nullopt;
        if (!ownerPID || !protocols) {
            continue;
        }
        const auto offered = protocols->cardinals();
        if (std::find(offered.begin(), offered.end(), atom(Atom::netWmPing)) != offered.end()) {
            windowOfProcess.try_emplace(*ownerPID, windows[index]);
        }
    }
    // Answers to earlier pings that came too late are dropped here.
    while (connection.pollEvent()) {
    }
    struct Asked {
        std::uint32_t window;
        std::uint32_t token;
    };
    std::map<std::size_t, Asked> waiting;
    for (std::size_t index = 0; index < pids.size(); ++index) {
        const auto found = windowOfProcess.find(static_cast<std::uint32_t>(pids[index]));
        if (found == windowOfProcess.end()) {
            continue;
        }
        const Asked asked{found->second, nextToken_++};
        connection.sendToWindow(asked.window, atom(Atom::wmProtocols),
                                {atom(Atom::netWmPing), asked.token, asked.window, 0, 0});
        answers[index] = ResponsivenessAnswer::cannotComplete;
        waiting.emplace(index, asked);
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!waiting.empty()) {
        while (const auto event = connection.pollEvent()) {
            if (event->kind != XEvent::Kind::clientMessage ||
                event->atom != atom(Atom::wmProtocols) || event->data[0] != atom(Atom::netWmPing)) {
                continue;
            }
            for (auto entry = waiting.begin(); entry != waiting.end(); ++entry) {
                if (event->data[1] == entry->second.token &&
                    event->data[2] == entry->second.window) {
                    answers[entry->first] = ResponsivenessAnswer::answered;
                    waiting.erase(entry);
                    break;
                }
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (waiting.empty() || left.count() <= 0 || connection.hasError()) {
            break;
        }
        connection.waitReadable(static_cast<int>(left.count()));
    }
    return answers;
}

} // namespace vorlane::platform::x11
