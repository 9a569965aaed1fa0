// The ping and the wait for its answer.
#include "Platform/X11/PingProbe.h"

#include "Platform/X11/XcbConnection.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace vorlane::platform::x11 {

std::shared_ptr<PingProbe> PingProbe::connect(const char* displayName) {
    auto connection = XcbConnection::open(displayName);
    if (!connection) {
        return nullptr;
    }
    // Answers to pings go to the root, to whoever listens for its substructure.
    connection->watch({connection->root()});
    return std::shared_ptr<PingProbe>(new PingProbe(std::move(connection)));
}

PingProbe::PingProbe(std::unique_ptr<XcbConnection> connection)
    : connection_(std::move(connection)) {}

PingProbe::~PingProbe() = default;

ResponsivenessAnswer PingProbe::probe(std::int32_t pid, Duration timeout) {
    std::lock_guard lock(mutex_);
    auto& connection = *connection_;
    const auto atom = [&](Atom name) { return connection.atom(name); };
    const auto list =
        connection.properties({PropertyRequest{connection.root(), atom(Atom::netClientList)}});
    if (!list[0]) {
        return ResponsivenessAnswer::answered;
    }
    const auto windows = list[0]->cardinals();
    std::vector<PropertyRequest> requests;
    for (const auto window : windows) {
        requests.push_back(PropertyRequest{window, atom(Atom::netWmPid)});
        requests.push_back(PropertyRequest{window, atom(Atom::wmProtocols)});
    }
    const auto values = connection.properties(requests);
    std::uint32_t target = 0;
    for (std::size_t index = 0; index < windows.size() && target == 0; ++index) {
        const auto& owner = values[index * 2];
        const auto& protocols = values[index * 2 + 1];
        if (!owner || owner->firstCardinal() != static_cast<std::uint32_t>(pid) || !protocols) {
            continue;
        }
        const auto offered = protocols->cardinals();
        if (std::find(offered.begin(), offered.end(), atom(Atom::netWmPing)) != offered.end()) {
            target = windows[index];
        }
    }
    if (target == 0) {
        return ResponsivenessAnswer::answered;
    }
    // Answers to earlier pings that came too late are dropped here.
    while (connection.pollEvent()) {
    }
    const std::uint32_t token = nextToken_++;
    connection.sendToWindow(target, atom(Atom::wmProtocols),
                            {atom(Atom::netWmPing), token, target, 0, 0});
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        while (const auto event = connection.pollEvent()) {
            if (event->kind == XEvent::Kind::clientMessage &&
                event->atom == atom(Atom::wmProtocols) && event->data[0] == atom(Atom::netWmPing) &&
                event->data[1] == token && event->data[2] == target) {
                return ResponsivenessAnswer::answered;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || connection.hasError()) {
            return ResponsivenessAnswer::cannotComplete;
        }
        connection.waitReadable(static_cast<int>(left.count()));
    }
}

} // namespace vorlane::platform::x11
