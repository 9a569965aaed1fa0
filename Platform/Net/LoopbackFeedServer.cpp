// The loopback feed server over POSIX sockets: one thread polls the listener, a wake-up
// descriptor and every connection, so knobs and counts need only one mutex.
#include "Platform/Net/LoopbackFeedServer.h"
#include "Platform/Text/AsciiText.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlane::platform::net {

namespace {

using SteadyClock = std::chrono::steady_clock;

// A request head larger than this is refused; ours are a few hundred bytes.
constexpr std::size_t headLimit = 16 * 1024;
// How much one write hands the socket at most, so one large answer does not hold the loop.
constexpr std::size_t writeSlice = 64 * 1024;

// errno is read here before anything else runs, so call it straight after the failed call.
// Descriptors in the caller's scope close during unwinding, after the value has been taken.
[[noreturn]] void throwErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Sole owner of one descriptor, with -1 for none. Moving leaves the source at -1, so a number is
// closed once even while connections are shifted about in their vector.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            // The descriptor held so far is closed before the other's is taken. The self-check
            // above keeps a move onto itself from closing the descriptor it should keep.
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~Descriptor() { reset(); }
    void reset() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    int get() const { return fd_; }

private:
    int fd_ = -1;
};

// The path of a request target relative to the folder ("/a%20b?x" -> "a b"), or none when it is
// not one we could serve.
std::optional<std::string> relativePath(std::string_view target) {
    // The query is cut off before decoding, so an encoded question mark stays part of the name:
    // "/a%3Fb?x" gives "a?b".
    if (const auto query = target.find_first_of("?#"); query != std::string_view::npos) {
        target = target.substr(0, query);
    }
    if (target.empty() || target.front() != '/') {
        return std::nullopt;
    }
    target.remove_prefix(1);
    std::string decoded;
    for (std::size_t i = 0; i < target.size(); ++i) {
        if (target[i] != '%') {
            decoded.push_back(target[i]);
            continue;
        }
        // Both hex digits must be there: "a%2" has size 3 and its % at 1, so 1 + 2 >= 3 and the
        // target is refused. "a%20" has size 4 and passes.
        if (i + 2 >= target.size()) {
            return std::nullopt;
        }
        const int high = hexDigitValue(target[i + 1]);
        const int low = hexDigitValue(target[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "%20" gives 2 * 16 + 0 = 32, a space. The decoded byte may also be a slash, a dot or a
        // NUL, which is why staysInside has to look at the decoded path and not at the target.
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return decoded;
}

// Whether a relative path stays inside the folder: no empty, "." or ".." segment, no NUL.
bool staysInside(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t begin = 0;
    // The bound is inclusive so that a trailing slash is seen as an empty last segment: for "a/"
    // the second round begins at 2, equal to the size, and the path is refused. Without a trailing
    // slash, begin ends at size + 1 and the loop stops.
    while (begin <= path.size()) {
        const auto end = std::min(path.find('/', begin), path.size());
        const auto segment = path.substr(begin, end - begin);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        begin = end + 1;
    }
    return true;
}

// A regular file opened for its answer, with its length; none when it is not one.
std::optional<std::pair<std::unique_ptr<std::ifstream>, std::uint64_t>>
openRegularFile(const std::filesystem::path& file) {
    // The type is checked before opening, because opening something like a FIFO could block, and
    // with it the one thread that serves every connection.
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    auto in = std::make_unique<std::ifstream>(file, std::ios::binary);
    if (!*in) {
        return std::nullopt;
    }
    return std::make_pair(std::move(in), static_cast<std::uint64_t>(info.st_size));
}

// Made-up answers may carry a status not listed here, such as 503; it goes out with the phrase
// "Error".
std::string_view reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Error";
    }
}

// No length: the body ends when the connection closes.
std::string responseHead(int status, std::optional<std::uint64_t> length) {
    std::string head =
        "HTTP/1.1 " + std::to_string(status) + " " + std::string(reasonPhrase(status)) + "\r\n";
    if (length) {
        head += "Content-Length: " + std::to_string(*length) + "\r\n";
    }
    head += "Content-Type: application/octet-stream\r\n";
    // One request is answered per connection, so the client is told not to reuse it. The blank
    // line ends the head.
    head += "Connection: close\r\n\r\n";
    return head;
}

// Where an answer's body comes from: text in memory (a small answer), a file read slice by slice,
// or bytes made up as they go, so a huge answer costs the server no memory.
struct BodySource {
    std::string text;
    std::unique_ptr<std::ifstream> file;
    bool generated = false;

    // The next `count` bytes of the body, from `offset`.
    std::string slice(std::uint64_t offset, std::size_t count) {
        // A result shorter than `count` means the source ran out, and an empty one tells writeTo
        // that nothing more will come.
        std::string bytes;
        if (file) {
            // The file is read from where the last read stopped and `offset` is not used, so
            // slices must be asked for in order and each just once. writeTo therefore keeps a
            // partly sent slice instead of asking for it again.
            bytes.resize(count);
            file->read(bytes.data(), static_cast<std::streamsize>(count));
            bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, file->gcount())));
        } else if (generated) {
            bytes.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                // Each byte depends on its position in the whole body alone, so the content is the
                // same however it is sliced: offset 25 with count 3 gives "zab".
                bytes[i] = static_cast<char>('a' + (offset + i) % 26);
            }
        } else if (offset < text.size()) {
            bytes = text.substr(static_cast<std::size_t>(offset), count);
        }
        return bytes;
    }
};

// One client, from accept to close, touched by the server thread alone and so without a lock.
// Bytes gather in `received` until the head is complete; then the connection is either held or
// given a head and a body, which go out in that order. A socket of -1 marks it for removal by
// run().
struct Connection {
    Descriptor socket;
    std::string received;
    bool answered = false; // a request head was read (answered or held)
    bool held = false;
    std::optional<std::size_t> record; // its entry in the server's connection records
    std::string head;
    std::size_t headSent = 0;
    BodySource body;
    std::uint64_t bodyLength = 0; // of the body to send (none for a HEAD)
    std::uint64_t bodySent = 0;   // body bytes the socket took
    std::string slice;            // body bytes taken from the source and not yet sent
    std::size_t sliceSent = 0;
    std::uint64_t throttle = 0; // bytes per second of the body, 0: none
    SteadyClock::time_point bodyStart{};
    bool finishedWriting = false; // everything went out and the write side is shut

    // True while any part of the answer is still to go out. A held connection has an empty head
    // and no body, so it counts as not writing.
    bool writing() const {
        return headSent < head.size() || sliceSent < slice.size() || bodySent < bodyLength;
    }
};

} // namespace

struct LoopbackFeedServer::State {
    std::filesystem::path folder;

    // Guards the knobs, counts and records below, which the server thread shares with the callers.
    // It is not recursive, so the log callback is copied under it and called after it is released.
    mutable std::mutex mutex;
    // Notified when a request has been counted, when a connection closes and when the thread ends;
    // waitForRequests and waitForClosed check their conditions again each time.
    mutable std::condition_variable changed;
    std::set<std::string> notFound;
    std::set<std::string> held;
    bool holdAll = false;
    std::uint64_t throttle = 0;
    std::function<void(const ServedRequest&)> log;
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, std::int64_t, std::less<>> counts;
    std::int64_t total = 0;
    std::int64_t heldOpen = 0;
    std::uint16_t port = 0;
    std::map<std::string, MadeUpBody, std::less<>> madeUp;
    // Connections refer to their entry by index, so entries are appended and must not be removed
    // or reordered while the server runs.
    std::vector<ServedConnection> records;
    std::optional<int> sendBuffer;

    // Owned by whoever calls start() and stop(), under `lifecycle`.
    std::mutex lifecycle;
    // The listener and the wake-up descriptor are set before the thread starts and closed after it
    // is joined, so run() reads them without the mutex.
    Descriptor listener;
    Descriptor wake;
    std::thread thread;
    bool stopping = false; // under `mutex`

    void run();
    void accept(std::vector<Connection>& connections);
    void readFrom(Connection& connection);
    void answer(Connection& connection, std::string_view head);
    void respond(Connection& connection, std::string_view method, std::string path, int status,
                 BodySource body, std::uint64_t bodyLength,
                 std::optional<std::uint64_t> declaredLength);
    // The connection goes: its record says whether its answer went out whole.
    void close(Connection& connection);
    // Writes what the throttle allows now; answers when the connection may wait for a while.
    void writeTo(Connection& connection, SteadyClock::time_point now);
    // How much of the body the throttle lets out by `now`.
    static std::uint64_t allowedBody(const Connection& connection, SteadyClock::time_point now);
};

void LoopbackFeedServer::State::run() {
    std::vector<Connection> connections;
    for (;;) {
        {
            const std::lock_guard lock(mutex);
            if (stopping) {
                break;
            }
        }
        const auto now = SteadyClock::now();
        std::vector<pollfd> watched;
        watched.push_back({listener.get(), POLLIN, 0});
        watched.push_back({wake.get(), POLLIN, 0});
        int timeoutMs = -1;
        for (const auto& connection : connections) {
            // Reading is watched even on held and finished connections, since that is how the
            // client's going away is noticed.
            short events = POLLIN;
            if (!connection.held && connection.writing()) {
                // Asking for POLLOUT while the throttle lets nothing out would make poll return at
                // once, over and over. With no throttle the whole body is allowed, so an
                // unfinished body takes this branch and the division by the throttle below is not
                // reached with 0.
                if (connection.headSent < connection.head.size() ||
                    connection.sliceSent < connection.slice.size() ||
                    allowedBody(connection, now) > connection.bodySent) {
                    events |= POLLOUT;
                } else {
                    // The next byte the throttle lets out.
                    const auto next = connection.bodyStart +
                                      std::chrono::microseconds((connection.bodySent + 1) *
                                                                1'000'000 / connection.throttle);
                    // At 1000 bytes per second with 500 sent, byte 501 is due 501 ms after the
                    // body's start. Rounding up keeps the loop from waking just before that, and
                    // the minimum of 1 ms keeps an overdue time from becoming a negative timeout,
                    // which poll takes as waiting without end.
                    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now);
                    const int ms = static_cast<int>(std::max<std::int64_t>(1, wait.count()));
                    // The connection due soonest decides how long poll sleeps; -1 stays when no
                    // connection waits on its throttle.
                    timeoutMs = timeoutMs < 0 ? ms : std::min(timeoutMs, ms);
                }
            }
            watched.push_back({connection.socket.get(), events, 0});
        }
        if (::poll(watched.data(), watched.size(), timeoutMs) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        // Reading sets the eventfd's counter back to 0, or poll would keep reporting it. The stop
        // itself is seen at the top of the loop, through `stopping`.
        if (watched[1].revents != 0) {
            std::uint64_t ignored = 0;
            (void)!::read(wake.get(), &ignored, sizeof ignored);
        }
        const auto after = SteadyClock::now();
        for (std::size_t i = 0; i < connections.size(); ++i) {
            // Entries 0 and 1 are the listener and the wake-up, so connection i is entry i + 2.
            // This holds because connections are neither added nor erased until the loop below is
            // through.
            const short revents = watched[i + 2].revents;
            auto& connection = connections[i];
            if ((revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                readFrom(connection);
            }
            // The read above may have closed the connection or just produced its answer. A fresh
            // answer is tried at once, without waiting for POLLOUT; if the socket is full, the
            // send takes nothing and a later turn goes on.
            if (connection.socket.get() >= 0 && !connection.held && connection.writing()) {
                writeTo(connection, after);
            }
        }
        const auto gone = std::remove_if(connections.begin(), connections.end(),
                                         [](const Connection& c) { return c.socket.get() < 0; });
        {
            // Counted afresh from the connections that remain, which is how a held client that
            // left drops out; answer() only ever adds to the number.
            std::int64_t stillHeld = 0;
            for (auto it = connections.begin(); it != gone; ++it) {
                stillHeld += it->held ? 1 : 0;
            }
            const std::lock_guard lock(mutex);
            heldOpen = stillHeld;
        }
        connections.erase(gone, connections.end());
        if ((watched[0].revents & POLLIN) != 0) {
            // New clients come last, once `watched` is no longer matched by index. They are first
            // polled in the next round.
            accept(connections);
        }
    }
    // Closing each one also settles its record, so waiters on waitForClosed are released when the
    // server stops.
    for (auto& connection : connections) {
        close(connection);
    }
    connections.clear();
    const std::lock_guard lock(mutex);
    heldOpen = 0;
    changed.notify_all();
}

void LoopbackFeedServer::State::close(Connection& connection) {
    // A second call does nothing, so the record keeps what the first close wrote.
    if (connection.socket.get() < 0) {
        return;
    }
    // The connection stays in the vector with its socket at -1 until run() erases it, so callers
    // up the stack can still look at it.
    connection.socket.reset();
    if (connection.record) {
        const std::lock_guard lock(mutex);
        ServedConnection& record = records[*connection.record];
        record.open = false;
        record.bodyBytesSent = connection.bodySent;
        // Judged by what is still unsent, so a client that leaves in the middle of an answer marks
        // it cut short, while one that leaves a held request does not.
        record.cutShort = connection.writing();
    }
    changed.notify_all();
}

void LoopbackFeedServer::State::accept(std::vector<Connection>& connections) {
    // Takes every client waiting now, until the non-blocking listener has no more to give.
    for (;;) {
        const int fd = ::accept4(listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            return;
        }
        Connection connection;
        connection.socket = Descriptor(fd);
        connections.push_back(std::move(connection));
    }
}

void LoopbackFeedServer::State::readFrom(Connection& connection) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::recv(connection.socket.get(), buffer, sizeof buffer, 0);
        if (got == 0) {
            // The client is done: a held or finished connection goes; one still being written
            // to has lost its reader.
            close(connection);
            return;
        }
        if (got < 0) {
            // Nothing more to read for now. After an interruption, poll reports the socket again
            // if bytes are left.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                return;
            }
            close(connection);
            return;
        }
        if (connection.answered) {
            // The bytes are still taken from the socket, so that the end of the stream behind them
            // is reached and poll does not keep reporting them.
            continue; // one request per connection; what follows is not read
        }
        connection.received.append(buffer, static_cast<std::size_t>(got));
        // The head may arrive in several pieces, so the end is looked for in all that was
        // received, not just in the last piece.
        const auto end = connection.received.find("\r\n\r\n");
        if (end != std::string::npos) {
            connection.answered = true;
            const std::string head = connection.received.substr(0, end);
            answer(connection, head);
            if (connection.socket.get() < 0) {
                return;
            }
        } else if (connection.received.size() > headLimit) {
            // Reached while no end of the head was found: four full reads make 16384 bytes, which
            // is still allowed, and the next byte goes over. Such a request has no path, so it is
            // neither counted nor given a record.
            connection.answered = true;
            respond(connection, "", "", 431, {}, 0, 0);
        }
    }
}

void LoopbackFeedServer::State::answer(Connection& connection, std::string_view head) {
    const auto lineEnd = std::min(head.find("\r\n"), head.size());
    const std::string_view line = head.substr(0, lineEnd);
    const auto firstSpace = line.find(' ');
    // "GET /a HTTP/1.1" has its spaces at 3 and 6, giving "GET" and "/a". A line with fewer than
    // two spaces is answered 400; what follows the second space is not looked at.
    const auto secondSpace =
        firstSpace == std::string_view::npos ? firstSpace : line.find(' ', firstSpace + 1);
    if (secondSpace == std::string_view::npos) {
        respond(connection, "", "", 400, {}, 0, 0);
        return;
    }
    const std::string method(line.substr(0, firstSpace));
    const auto target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const auto path = relativePath(target);
    if (!path) {
        respond(connection, method, std::string(target), 400, {}, 0, 0);
        return;
    }
    const bool servable = method == "GET" || method == "HEAD";
    bool hold = false;
    bool refuse = false;
    std::optional<MadeUpBody> madeUpBody;
    {
        // One lock covers the count, the knobs and the record, so the request is judged by one
        // consistent set of settings. Requests that end in 404 or 405 are counted too; those
        // answered 400 above are not.
        const std::lock_guard lock(mutex);
        ++counts[*path];
        ++total;
        hold = servable && (holdAll || held.contains(*path));
        refuse = notFound.contains(*path);
        // Counted with the request, so whoever waits for the request sees it held.
        heldOpen += hold ? 1 : 0;
        // Copied for this connection, so a later setThrottle applies to later requests and leaves
        // this one's pace alone.
        connection.throttle = throttle;
        if (const auto found = madeUp.find(*path); found != madeUp.end()) {
            madeUpBody = found->second;
        }
        connection.record = records.size();
        records.push_back(ServedConnection{.path = *path, .open = true});
    }
    changed.notify_all();
    if (!servable) {
        respond(connection, method, *path, 405, {}, 0, 0);
        return;
    }
    // Holding comes before the not-found and made-up settings. No answer is prepared, and the
    // connection stays open until the client leaves or the server stops; the log hears of it with
    // status 0.
    if (hold) {
        connection.held = true;
        std::function<void(const ServedRequest&)> logger;
        {
            const std::lock_guard lock(mutex);
            logger = log;
        }
        if (logger) {
            logger(ServedRequest{method, *path, 0, 0});
        }
        return;
    }
    // A path set to be not found stays 404 even when a body was made up for it.
    if (madeUpBody && !refuse) {
        BodySource body;
        body.generated = true;
        respond(connection, method, *path, madeUpBody->status, std::move(body),
                madeUpBody->bodyLength, madeUpBody->declaredLength);
        return;
    }
    std::optional<std::pair<std::unique_ptr<std::ifstream>, std::uint64_t>> file;
    // The check must come before the join: "//x" leaves the path "/x", and joining an absolute
    // path would replace the folder instead of going below it. Its empty first segment refuses it.
    if (!refuse && staysInside(*path)) {
        file = openRegularFile(folder / *path);
    }
    if (!file) {
        respond(connection, method, *path, 404, {}, 0, 0);
        return;
    }
    BodySource body;
    body.file = std::move(file->first);
    respond(connection, method, *path, 200, std::move(body), file->second, file->second);
}

void LoopbackFeedServer::State::respond(Connection& connection, std::string_view method,
                                        std::string path, int status, BodySource body,
                                        std::uint64_t bodyLength,
                                        std::optional<std::uint64_t> declaredLength) {
    // The declared length goes into the head as given and may differ from what is sent, or be left
    // out, in which case the end of the stream ends the body.
    connection.head = responseHead(status, declaredLength);
    connection.body = std::move(body);
    // A HEAD for a 1000-byte file still declares 1000 but sends no body. The log below is given
    // the full length either way.
    connection.bodyLength = method == "HEAD" ? 0 : bodyLength;
    // The throttle counts from here, not from when the client connected.
    connection.bodyStart = SteadyClock::now();
    std::function<void(const ServedRequest&)> logger;
    std::optional<int> buffer;
    {
        const std::lock_guard lock(mutex);
        logger = log;
        buffer = sendBuffer;
    }
    if (buffer) {
        ::setsockopt(connection.socket.get(), SOL_SOCKET, SO_SNDBUF, &*buffer, sizeof *buffer);
    }
    if (logger) {
        logger(ServedRequest{std::string(method), std::move(path), status, bodyLength});
    }
}

std::uint64_t LoopbackFeedServer::State::allowedBody(const Connection& connection,
                                                     SteadyClock::time_point now) {
    if (connection.throttle == 0) {
        return connection.bodyLength;
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(now - connection.bodyStart).count();
    // At 1000 bytes per second, 2.5 s gives 2500000 * 1000 / 1000000 = 2500 bytes. Multiplying
    // first keeps the fractions of a second. The elapsed time can be negative, as run() takes its
    // time before the request is read and bodyStart is set after; it then counts as 0.
    const auto bodyBytes = static_cast<std::uint64_t>(std::max<std::int64_t>(0, elapsed)) *
                           connection.throttle / 1'000'000;
    return std::min(bodyBytes, connection.bodyLength);
}

void LoopbackFeedServer::State::writeTo(Connection& connection, SteadyClock::time_point now) {
    // At most one slice a turn, so one large answer does not hold the loop.
    std::size_t budget = writeSlice;
    // Answers the bytes taken, 0 when the socket takes none for now, or none when the connection
    // failed and was closed, after which the caller must return at once.
    const auto put = [&](const char* bytes, std::size_t count) -> std::optional<std::size_t> {
        // MSG_NOSIGNAL turns writing to a client that has gone into an error here instead of a
        // SIGPIPE, which would by default end the process.
        const ssize_t wrote = ::send(connection.socket.get(), bytes, count, MSG_NOSIGNAL);
        if (wrote < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                return 0;
            }
            close(connection);
            return std::nullopt;
        }
        return static_cast<std::size_t>(wrote);
    };
    // The head goes out whole before any of the body and counts against neither the throttle nor
    // the budget.
    while (connection.headSent < connection.head.size()) {
        const auto wrote = put(connection.head.data() + connection.headSent,
                               connection.head.size() - connection.headSent);
        if (!wrote || *wrote == 0) {
            return;
        }
        connection.headSent += *wrote;
    }
    const std::uint64_t allowed = allowedBody(connection, now);
    while (budget > 0) {
        // A new slice is fetched once the last one is fully sent. What the socket did not take
        // stays here for the next turn.
        if (connection.sliceSent == connection.slice.size()) {
            // Taking the smaller of the two keeps the unsigned subtraction from wrapping round.
            const std::uint64_t left = allowed - std::min(allowed, connection.bodySent);
            if (left == 0) {
                break;
            }
            connection.slice = connection.body.slice(
                connection.bodySent,
                static_cast<std::size_t>(std::min<std::uint64_t>(left, budget)));
            connection.sliceSent = 0;
            if (connection.slice.empty()) {
                // The file ended before its length: nothing more will come.
                connection.bodyLength = connection.bodySent;
                // With the length lowered, writing() turns false and the write side is shut below;
                // otherwise the loop would keep trying for bytes that do not exist.
                break;
            }
        }
        const std::size_t count = std::min(budget, connection.slice.size() - connection.sliceSent);
        const auto wrote = put(connection.slice.data() + connection.sliceSent, count);
        if (!wrote) {
            return;
        }
        // The socket is full. The rest of the slice waits, and run() asks for POLLOUT because of
        // it.
        if (*wrote == 0) {
            break;
        }
        connection.sliceSent += *wrote;
        connection.bodySent += *wrote;
        budget -= *wrote;
    }
    if (connection.record) {
        // Kept up to date during the transfer, so connections() shows the progress of an answer
        // still under way.
        const std::lock_guard lock(mutex);
        records[*connection.record].bodyBytesSent = connection.bodySent;
    }
    if (!connection.writing() && !connection.finishedWriting) {
        // The client reads to the end and closes; closing here at once could reset the
        // connection before it read the last bytes.
        connection.finishedWriting = true;
        ::shutdown(connection.socket.get(), SHUT_WR);
    }
}

LoopbackFeedServer::LoopbackFeedServer(std::filesystem::path folder)
    : state_(std::make_shared<State>()) {
    state_->folder = std::move(folder);
}

LoopbackFeedServer::~LoopbackFeedServer() {
    stop();
}

std::uint16_t LoopbackFeedServer::start(std::uint16_t wanted) {
    const std::lock_guard lifecycle(state_->lifecycle);
    // Already running: the port in use is returned and `wanted` is ignored.
    if (state_->thread.joinable()) {
        return port();
    }
    // Built in locals first: if a step below throws, they close themselves and the state stays as
    // it was, ready for another start.
    Descriptor listener(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (listener.get() < 0) {
        throwErrno("socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(wanted);
    if (wanted != 0) {
        // A fixed port is taken again at once after a server before it stopped.
        const int reuse = 1;
        ::setsockopt(listener.get(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    }
    if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throwErrno("bind");
    }
    if (::listen(listener.get(), 64) != 0) {
        throwErrno("listen");
    }
    // With 0 wanted, the system picks a free port, and this is how its number is learned.
    socklen_t length = sizeof address;
    if (::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throwErrno("getsockname");
    }
    Descriptor wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (wake.get() < 0) {
        throwErrno("eventfd");
    }
    state_->listener = std::move(listener);
    state_->wake = std::move(wake);
    {
        const std::lock_guard lock(state_->mutex);
        state_->port = ntohs(address.sin_port);
        // Cleared so the server can be started again after a stop. Counts, records and settings
        // carry over from the run before.
        state_->stopping = false;
    }
    // The bare pointer holds because the destructor calls stop(), which joins the thread before
    // the state is released.
    state_->thread = std::thread([state = state_.get()] { state->run(); });
    return port();
}

void LoopbackFeedServer::stop() {
    const std::lock_guard lifecycle(state_->lifecycle);
    if (!state_->thread.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(state_->mutex);
        // Set before the wake-up is written, so the thread finds it set when poll returns.
        state_->stopping = true;
    }
    const std::uint64_t one = 1;
    (void)!::write(state_->wake.get(), &one, sizeof one);
    // The mutex must be free here, since the thread takes it on its way out. The descriptors are
    // closed afterwards, as the thread polls them until then.
    state_->thread.join();
    state_->listener.reset();
    state_->wake.reset();
}

std::uint16_t LoopbackFeedServer::port() const {
    // This is 0 before the first start, and after a stop still the last port used.
    const std::lock_guard lock(state_->mutex);
    return state_->port;
}

std::string LoopbackFeedServer::address() const {
    return "http://127.0.0.1:" + std::to_string(port()) + "/";
}

void LoopbackFeedServer::answerNotFound(std::set<std::string> paths) {
    const std::lock_guard lock(state_->mutex);
    // Replaces the whole set. Paths are compared in their decoded form without the leading slash,
    // such as "a b" for "/a%20b"; the same goes for the held and made-up paths.
    state_->notFound = std::move(paths);
}

void LoopbackFeedServer::setThrottle(std::uint64_t bytesPerSecond) {
    const std::lock_guard lock(state_->mutex);
    state_->throttle = bytesPerSecond;
}

void LoopbackFeedServer::holdUnanswered(std::set<std::string> paths) {
    const std::lock_guard lock(state_->mutex);
    state_->held = std::move(paths);
}

void LoopbackFeedServer::holdEveryRequest(bool hold) {
    const std::lock_guard lock(state_->mutex);
    // Turning this off affects new requests; those already held stay unanswered.
    state_->holdAll = hold;
}

void LoopbackFeedServer::makeUp(std::string path, MadeUpBody body) {
    const std::lock_guard lock(state_->mutex);
    // A later body for the same path replaces the earlier one. No file needs to exist, and the
    // path is not checked against the folder.
    state_->madeUp[std::move(path)] = body;
}

void LoopbackFeedServer::setSendBuffer(int bytes) {
    const std::lock_guard lock(state_->mutex);
    // Applied to a socket when its answer is prepared, so connections already answered keep their
    // buffer.
    state_->sendBuffer = bytes;
}

std::vector<ServedConnection> LoopbackFeedServer::connections() const {
    const std::lock_guard lock(state_->mutex);
    return state_->records;
}

bool LoopbackFeedServer::waitForClosed(std::string_view path,
                                       std::chrono::milliseconds timeout) const {
    std::unique_lock lock(state_->mutex);
    // Needs at least one record for the path and none still open, so it also waits for a request
    // that has not come yet. Records of earlier requests count too; on timeout the result is
    // false.
    return state_->changed.wait_for(lock, timeout, [&] {
        bool any = false;
        for (const auto& record : state_->records) {
            if (record.path == path) {
                any = true;
                if (record.open) {
                    return false;
                }
            }
        }
        return any;
    });
}

void LoopbackFeedServer::setRequestLog(std::function<void(const ServedRequest&)> log) {
    const std::lock_guard lock(state_->mutex);
    state_->log = std::move(log);
}

std::int64_t LoopbackFeedServer::requestCount(std::string_view path) const {
    const std::lock_guard lock(state_->mutex);
    const auto found = state_->counts.find(path);
    return found == state_->counts.end() ? 0 : found->second;
}

std::int64_t LoopbackFeedServer::totalRequestCount() const {
    const std::lock_guard lock(state_->mutex);
    return state_->total;
}

std::map<std::string, std::int64_t> LoopbackFeedServer::requestCounts() const {
    const std::lock_guard lock(state_->mutex);
    // The two maps order their keys with different comparison types, so the copy is made from a
    // range.
    return {state_->counts.begin(), state_->counts.end()};
}

std::int64_t LoopbackFeedServer::heldConnectionCount() const {
    const std::lock_guard lock(state_->mutex);
    return state_->heldOpen;
}

bool LoopbackFeedServer::waitForRequests(std::string_view path, std::int64_t count,
                                         std::chrono::milliseconds timeout) const {
    std::unique_lock lock(state_->mutex);
    // The count runs from the server's creation, not from this call, so requests that came earlier
    // satisfy it at once. A path not yet requested has no entry, so even a count of 0 waits for
    // its first request.
    return state_->changed.wait_for(lock, timeout, [&] {
        const auto found = state_->counts.find(path);
        return found != state_->counts.end() && found->second >= count;
    });
}

} // namespace vorlane::platform::net
