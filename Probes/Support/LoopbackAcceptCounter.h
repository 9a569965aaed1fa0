// A TCP listener on the IPv4 loopback address that only counts: the connections it accepts and
// the bytes of each one's first read. Probes point a page at it to measure whether the page
// reached the network at all, rather than trusting the page's own report of a failed request.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace vorlane::platform {

// Main thread only; needs the main loop, which accepts and answers the connections.
// - start() listens on 127.0.0.1 at a port the system chooses and gives that port, or nothing
//   when no listener could be made. Binding answers at once, so the call never waits.
// - Every accepted connection adds 1 to count(). Its first read, of at most 65,536 bytes, adds
//   its size to bytesReceived(); no second read is made. The connection is then answered with
//   loopbackAcceptReply() and closed once the reply went out. A connection that sends nothing
//   is held open with no time limit of its own, counted but never answered.
// - The counters only grow; one counter serves one channel, never a second.
// - Destroying the counter stops listening and drops the connections still open.
class LoopbackAcceptCounter final {
public:
    static constexpr std::int64_t firstReadLimit = 65536;

    LoopbackAcceptCounter();
    ~LoopbackAcceptCounter();
    LoopbackAcceptCounter(const LoopbackAcceptCounter&) = delete;
    LoopbackAcceptCounter& operator=(const LoopbackAcceptCounter&) = delete;

    // The port, or nothing when listening failed. A second call gives the same port again.
    std::optional<std::uint16_t> start();

    std::int64_t count() const;
    std::int64_t bytesReceived() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// The 64 bytes every answered connection gets: a 404 with an empty body that closes the
// connection, so a client neither retries nor keeps it alive.
std::string_view loopbackAcceptReply();

} // namespace vorlane::platform
