// A small HTTP/1.1 server on the IPv4 loopback address that serves the files of one folder, for
// the updater's tests and the feed server tool: a feed and its archives, as a release would
// publish them, with knobs to make it misbehave the way a real server can (a missing file, a
// slow link, a connection that is never answered).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform::net {

// One request as the server saw it, for a log. `status` is 0 for a request held unanswered.
struct ServedRequest {
    std::string method;
    std::string path; // relative to the folder, without the leading "/", percent escapes decoded
    int status = 0;
    std::uint64_t bodyLength = 0;
};

// An answer of made-up bytes, as long as asked, costing the server no memory: the most a lying or
// broken server sends.
struct MadeUpBody {
    int status = 200;
    std::uint64_t bodyLength = 0;
    // The Content-Length the head declares; none: the body ends when the connection closes.
    std::optional<std::uint64_t> declaredLength;
};

// One connection that asked for something, as the server saw it.
struct ServedConnection {
    std::string path;
    std::uint64_t bodyBytesSent = 0; // the body bytes the socket took so far
    bool open = false;
    bool cutShort = false; // closed (by the client, or by stop()) before its answer went out whole
};

// Serves on a thread of its own, so a client on the calling thread's event loop is answered
// while that thread waits for its own events. Every member may be called from any thread.
// - start() listens on 127.0.0.1 at the port given, or one the system picks for 0, and answers
//   that port; it throws std::system_error when no listener can be made (the port is taken). A
//   second call answers the same port.
// - A GET (or HEAD) of "/a/b" answers the regular file "a/b" under the folder with status 200 and
//   its exact length as Content-Length, read when the request arrives; anything else under the
//   folder (a missing file, a folder, a path with "." or ".." segments) answers 404, other
//   methods 405. Every answer closes its connection ("Connection: close").
// - Knobs, each taking effect for the requests that arrive after it was set: paths answered 404
//   although their file exists; a throttle in bytes per second for each answer's body (0: none;
//   the head goes at once, the body trickles at that rate from its first byte); paths, or every
//   path, whose connections are held open and never answered until the client leaves or the
//   server stops; paths answered with made-up bytes instead of a file; a small send buffer for
//   each connection, so what it counts as sent is near what the client took.
// - Files are read slice by slice as they go out, never whole.
// - Every request is counted under its path, whatever its answer; tests read the counts.
// - stop() (and the destructor) closes every connection, held ones too, and ends the thread.
class LoopbackFeedServer final {
public:
    explicit LoopbackFeedServer(std::filesystem::path folder);
    ~LoopbackFeedServer();
    LoopbackFeedServer(const LoopbackFeedServer&) = delete;
    LoopbackFeedServer& operator=(const LoopbackFeedServer&) = delete;

    std::uint16_t start(std::uint16_t port = 0);
    void stop();

    // The port, or 0 before start().
    std::uint16_t port() const;
    // "http://127.0.0.1:<port>/", the address of the folder's top.
    std::string address() const;

    void answerNotFound(std::set<std::string> paths);
    void setThrottle(std::uint64_t bytesPerSecond);
    void holdUnanswered(std::set<std::string> paths);
    void holdEveryRequest(bool hold);
    void makeUp(std::string path, MadeUpBody body);
    void setSendBuffer(int bytes);

    // Called on the server's thread after each request was answered or held.
    void setRequestLog(std::function<void(const ServedRequest&)> log);

    std::int64_t requestCount(std::string_view path) const;
    std::int64_t totalRequestCount() const;
    std::map<std::string, std::int64_t> requestCounts() const;
    // Connections held unanswered and still open.
    std::int64_t heldConnectionCount() const;
    // Every connection that asked for something, in the order they asked.
    std::vector<ServedConnection> connections() const;
    // Waits until `path` was asked for and every connection that asked for it is closed; false
    // when `timeout` passed first.
    bool waitForClosed(std::string_view path, std::chrono::milliseconds timeout) const;

    // Waits until `path` was requested at least `count` times in all; false when `timeout`
    // passed first.
    bool waitForRequests(std::string_view path, std::int64_t count,
                         std::chrono::milliseconds timeout) const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace vorlane::platform::net
