// The loopback listener over Qt's TCP server, served from the main loop.
#include "Probes/Support/LoopbackAcceptCounter.h"

#include "Platform/Scheduling/MainThread.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <utility>

namespace vorlane::platform {

namespace {

constexpr std::string_view reply = "HTTP/1.1 404 Not Found\r\n"
                                   "Content-Length: 0\r\n"
                                   "Connection: close\r\n"
                                   "\r\n";
static_assert(reply.size() == 64);

} // namespace

struct LoopbackAcceptCounter::State {
    std::unique_ptr<QTcpServer> server;
    std::int64_t count = 0;
    std::int64_t bytesReceived = 0;

    void acceptWaiting(const std::shared_ptr<State>& self) {
        while (server->hasPendingConnections()) {
            QTcpSocket* socket = server->nextPendingConnection();
            if (socket == nullptr) {
                return;
            }
            ++count;
            serve(self, socket);
        }
    }

    // The socket belongs to the server, so it goes with the counter at the latest.
    static void serve(const std::weak_ptr<State>& weak, QTcpSocket* socket) {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        const auto readFirst = [weak, socket] {
            // The first piece alone is counted: once answered, the rest is never read.
            QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
            const QByteArray piece = socket->read(firstReadLimit);
            if (const auto state = weak.lock(); state && !piece.isEmpty()) {
                state->bytesReceived += piece.size();
            }
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
                if (socket->bytesToWrite() == 0) {
                    socket->disconnectFromHost();
                }
            });
            socket->write(reply.data(), static_cast<qint64>(reply.size()));
        };
        QObject::connect(socket, &QTcpSocket::readyRead, socket, readFirst);
        // A piece that arrived with the connection raises no further notice of its own.
        if (socket->bytesAvailable() > 0) {
            readFirst();
        }
    }
};

LoopbackAcceptCounter::LoopbackAcceptCounter() : state_(std::make_shared<State>()) {
    assertMainThread("LoopbackAcceptCounter");
}

LoopbackAcceptCounter::~LoopbackAcceptCounter() {
    if (state_->server) {
        state_->server->close();
    }
}

std::optional<std::uint16_t> LoopbackAcceptCounter::start() {
    assertMainThread("LoopbackAcceptCounter.start");
    if (state_->server) {
        if (!state_->server->isListening()) {
            return std::nullopt;
        }
        return static_cast<std::uint16_t>(state_->server->serverPort());
    }
    state_->server = std::make_unique<QTcpServer>();
    const std::weak_ptr<State> weak = state_;
    QObject::connect(state_->server.get(), &QTcpServer::newConnection, state_->server.get(),
                     [weak] {
                         if (const auto state = weak.lock()) {
                             state->acceptWaiting(state);
                         }
                     });
    if (!state_->server->listen(QHostAddress(QHostAddress::LocalHost), 0)) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(state_->server->serverPort());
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
