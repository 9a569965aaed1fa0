// The loopback listener over the system's sockets, served from the main loop through socket
// notifiers: the bar links no network library for its self-checks.
#include "Probes/Support/LoopbackAcceptCounter.h"

#include "Platform/Scheduling/MainThread.h"

#include <QObject>
#include <QSocketNotifier>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <utility>
#include <vector>

namespace vorlane::platform {

namespace {

constexpr std::string_view reply = "HTTP/1.1 404 Not Found\r\n"
                                   "Content-Length: 0\r\n"
                                   "Connection: close\r\n"
                                   "\r\n";
static_assert(reply.size() == 64);

} // namespace

struct LoopbackAcceptCounter::State {
    // One accepted connection: read once, answered, closed.
    struct Connection {
        int fd = -1;
        std::unique_ptr<QSocketNotifier> readable;
        std::unique_ptr<QSocketNotifier> writable;
        std::size_t written = 0;
    };

    int listener = -1;
    std::uint16_t port = 0;
    std::unique_ptr<QSocketNotifier> accepting;
    std::map<int, Connection> connections;
    std::int64_t count = 0;
    std::int64_t bytesReceived = 0;

    ~State() {
        accepting.reset();
        if (listener >= 0) {
            ::close(listener);
        }
        for (auto& [fd, connection] : connections) {
            connection.readable.reset();
            connection.writable.reset();
            ::close(fd);
        }
    }

    bool listen() {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (listener < 0) {
            return false;
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener, SOMAXCONN) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(listener);
            listener = -1;
            return false;
        }
        port = ntohs(address.sin_port);
        return true;
    }

    void acceptWaiting(const std::weak_ptr<State>& self) {
        while (true) {
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                return;
            }
            ++count;
            Connection& connection = connections[fd];
            connection.fd = fd;
            connection.readable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            QObject::connect(connection.readable.get(), &QSocketNotifier::activated,
                             connection.readable.get(), [self, fd] {
                                 if (const auto state = self.lock()) {
                                     state->readFirst(self, fd);
                                 }
                             });
        }
    }

    // The first piece alone is counted: once answered, the rest is never read. A connection that
    // ends before sending anything goes uncounted in bytes and unanswered.
    void readFirst(const std::weak_ptr<State>& self, int fd) {
        const auto found = connections.find(fd);
        if (found == connections.end()) {
            return;
        }
        std::vector<char> piece(static_cast<std::size_t>(firstReadLimit));
        const ssize_t got = ::read(fd, piece.data(), piece.size());
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            return;
        }
        found->second.readable->setEnabled(false);
        if (got <= 0) {
            closeConnection(fd);
            return;
        }
        bytesReceived += got;
        found->second.writable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
        QObject::connect(found->second.writable.get(), &QSocketNotifier::activated,
                         found->second.writable.get(), [self, fd] {
                             if (const auto state = self.lock()) {
                                 state->writeReply(fd);
                             }
                         });
        writeReply(fd);
    }

    // Writes what is left of the reply; the connection closes once all of it went out.
    void writeReply(int fd) {
        const auto found = connections.find(fd);
        if (found == connections.end()) {
            return;
        }
        Connection& connection = found->second;
        while (connection.written < reply.size()) {
            const ssize_t sent = ::send(fd, reply.data() + connection.written,
                                        reply.size() - connection.written, MSG_NOSIGNAL);
            if (sent < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                    return;
                }
                break;
            }
            connection.written += static_cast<std::size_t>(sent);
        }
        closeConnection(fd);
    }

    // Called from the connection's own notifiers: they are let go once the loop is back.
    void closeConnection(int fd) {
        const auto found = connections.find(fd);
        if (found == connections.end()) {
            return;
        }
        for (auto* notifier :
             {found->second.readable.release(), found->second.writable.release()}) {
            if (notifier != nullptr) {
                notifier->setEnabled(false);
                notifier->deleteLater();
            }
        }
        connections.erase(found);
        ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }
};

LoopbackAcceptCounter::LoopbackAcceptCounter() : state_(std::make_shared<State>()) {
    assertMainThread("LoopbackAcceptCounter");
}

LoopbackAcceptCounter::~LoopbackAcceptCounter() = default;

std::optional<std::uint16_t> LoopbackAcceptCounter::start() {
    assertMainThread("LoopbackAcceptCounter.start");
    if (state_->accepting) {
        return state_->port;
    }
    if (state_->listener >= 0 || !state_->listen()) {
        return std::nullopt;
    }
    state_->accepting = std::make_unique<QSocketNotifier>(state_->listener, QSocketNotifier::Read);
    const std::weak_ptr<State> weak = state_;
    QObject::connect(state_->accepting.get(), &QSocketNotifier::activated, state_->accepting.get(),
                     [weak] {
                         if (const auto state = weak.lock()) {
                             state->acceptWaiting(weak);
                         }
                     });
    return state_->port;
}

std::int64_t LoopbackAcceptCounter::count() const {
    return state_->count;
}

std::int64_t LoopbackAcceptCounter::bytesReceived() const {
    return state_->bytesReceived;
}

std::string_view loopbackAcceptReply() {
    return reply;
}

} // namespace vorlane::platform
