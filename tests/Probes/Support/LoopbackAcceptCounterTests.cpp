// The loopback listener on the real main loop, driven by plain sockets of the test: accepts and
// first-read bytes counted per connection, a silent client held open, a first read capped, and
// every answered connection given exactly the fixed reply and then closed.
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Support/LoopbackAcceptCounter.h"
#include "tests/Support/MainLoopRun.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;

constexpr Duration pollStep = 1ms;

// A non-blocking client socket of the test, closed with it.
class Client {
public:
    explicit Client(std::uint16_t port) {
        descriptor_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int result =
            ::connect(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        connecting_ = result == 0 || errno == EINPROGRESS;
    }
    ~Client() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool connecting() const { return descriptor_ >= 0 && connecting_; }
    int descriptor() const { return descriptor_; }

    // Bytes waiting now, without blocking; nothing when none are there yet.
    std::optional<std::string> peek() const {
        char buffer[256];
        const ssize_t got = ::recv(descriptor_, buffer, sizeof buffer, MSG_PEEK | MSG_DONTWAIT);
        if (got < 0) {
            return std::nullopt;
        }
        return std::string(buffer, static_cast<std::size_t>(got));
    }

private:
    int descriptor_ = -1;
    bool connecting_ = false;
};

// Sends all of `bytes`, handing the loop a turn only when the socket is full, so a request
// that fits the kernel's buffers lands there whole before the listener reads any of it.
Task<bool> sendAll(Client* client, std::string bytes) {
    Executor& executor = mainExecutor();
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t wrote =
            ::send(client->descriptor(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (wrote > 0) {
            sent += static_cast<std::size_t>(wrote);
        } else if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ||
                                 errno == ENOTCONN)) {
            co_await sleepFor(executor, pollStep);
        } else {
            co_return false;
        }
    }
    co_return true;
}

struct Received {
    std::string bytes;
    bool closedByListener = false; // an orderly end, not a reset
};

// Reads until the listener ends the connection.
Task<Received> readToEnd(Client* client) {
    Executor& executor = mainExecutor();
    Received received;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::recv(client->descriptor(), buffer, sizeof buffer, 0);
        if (got > 0) {
            received.bytes.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0) {
            received.closedByListener = true;
            co_return received;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
            co_await sleepFor(executor, pollStep);
        } else {
            co_return received;
        }
    }
}

// Gives the loop turns until `condition` holds; the test's main-loop bound ends a wait that
// never does.
Task<void> waitUntil(std::function<bool()> condition) {
    Executor& executor = mainExecutor();
    while (!condition()) {
        co_await sleepFor(executor, pollStep);
    }
}

struct TwoClients {
    std::int64_t count = -1;
    std::int64_t bytes = -1;
    Received first;
    Received second;
};

Task<TwoClients> twoConnections(std::string firstRequest, std::string secondRequest) {
    LoopbackAcceptCounter counter;
    const std::optional<std::uint16_t> port = counter.start();
    TwoClients result;
    if (!port) {
        co_return result;
    }
    Client first(*port);
    Client second(*port);
    EXPECT_TRUE(first.connecting() && second.connecting());
    const bool sentFirst = co_await sendAll(&first, firstRequest);
    const bool sentSecond = co_await sendAll(&second, secondRequest);
    EXPECT_TRUE(sentFirst && sentSecond);
    result.first = co_await readToEnd(&first);
    result.second = co_await readToEnd(&second);
    result.count = counter.count();
    result.bytes = counter.bytesReceived();
    co_return result;
}

TEST(LoopbackAcceptCounterTest, EachConnectionCountsOneAcceptAndItsFirstPieceAndIsAnsweredOnce) {
    const std::string first = "GET /sub-img HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const std::string second = "GET /sub-css-with-a-longer-path HTTP/1.1\r\n\r\n";
    const std::optional<TwoClients> result = test_support::runOnMainLoop<TwoClients>(
        [first, second] { return twoConnections(first, second); }, 20s);
    ASSERT_TRUE(result.has_value()) << "the exchange did not finish";
    EXPECT_EQ(result->count, 2);
    EXPECT_EQ(result->bytes, static_cast<std::int64_t>(first.size() + second.size()));
    for (const Received* received : {&result->first, &result->second}) {
        EXPECT_EQ(received->bytes, loopbackAcceptReply());
        EXPECT_TRUE(received->closedByListener);
    }
}

TEST(LoopbackAcceptCounterTest, TheReplyIsTheFixedSixtyFourByteNotFoundThatCloses) {
    EXPECT_EQ(loopbackAcceptReply(), "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
                                     "Connection: close\r\n\r\n");
    EXPECT_EQ(loopbackAcceptReply().size(), 64u);
}

struct SilentClient {
    std::int64_t countWhileSilent = -1;
    std::int64_t bytesWhileSilent = -1;
    bool answeredWhileSilent = true;
    Received afterLatePiece;
    std::int64_t bytesAfterLatePiece = -1;
};

Task<SilentClient> silentThenLate() {
    LoopbackAcceptCounter counter;
    const std::optional<std::uint16_t> port = counter.start();
    SilentClient result;
    if (!port) {
        co_return result;
    }
    Client client(*port);
    const std::function<bool()> accepted = [&counter] { return counter.count() >= 1; };
    co_await waitUntil(accepted);
    // Let the listener take every notice the accept raised before looking at what it did.
    co_await yieldNow(mainExecutor());
    result.countWhileSilent = counter.count();
    result.bytesWhileSilent = counter.bytesReceived();
    // Neither a reply nor an end has come: peeking finds nothing waiting.
    result.answeredWhileSilent = client.peek().has_value();
    const std::string late = "late";
    const bool sent = co_await sendAll(&client, late);
    EXPECT_TRUE(sent);
    result.afterLatePiece = co_await readToEnd(&client);
    result.bytesAfterLatePiece = counter.bytesReceived();
    co_return result;
}

TEST(LoopbackAcceptCounterTest, AClientThatSendsNothingCountsOneAcceptNoBytesAndIsHeldOpen) {
    const std::optional<SilentClient> result =
        test_support::runOnMainLoop<SilentClient>([] { return silentThenLate(); }, 20s);
    ASSERT_TRUE(result.has_value()) << "the exchange did not finish";
    EXPECT_EQ(result->countWhileSilent, 1);
    EXPECT_EQ(result->bytesWhileSilent, 0);
    EXPECT_FALSE(result->answeredWhileSilent);
    // The connection waited for its first piece, however late, and answered that.
    EXPECT_EQ(result->afterLatePiece.bytes, loopbackAcceptReply());
    EXPECT_TRUE(result->afterLatePiece.closedByListener);
    EXPECT_EQ(result->bytesAfterLatePiece, 4);
}

struct LargeRequest {
    std::int64_t count = -1;
    std::int64_t bytes = -1;
};

Task<LargeRequest> sendLarge(std::size_t size) {
    LoopbackAcceptCounter counter;
    const std::optional<std::uint16_t> port = counter.start();
    LargeRequest result;
    if (!port) {
        co_return result;
    }
    Client client(*port);
    const std::function<bool()> connected = [&client] {
        pollfd entry{client.descriptor(), POLLOUT, 0};
        return ::poll(&entry, 1, 0) == 1;
    };
    co_await waitUntil(connected);
    const std::string request(size, 'x');
    const bool sent = co_await sendAll(&client, request);
    EXPECT_TRUE(sent);
    // Closing with part of the request unread may end in a reset rather than the reply; either
    // way the listener has read by then.
    (void)co_await readToEnd(&client);
    result.count = counter.count();
    result.bytes = counter.bytesReceived();
    co_return result;
}

TEST(LoopbackAcceptCounterTest, AFirstPieceAddsAtMostSixtyFourKibibytes) {
    const std::optional<LargeRequest> result =
        test_support::runOnMainLoop<LargeRequest>([] { return sendLarge(100'000); }, 20s);
    ASSERT_TRUE(result.has_value()) << "the exchange did not finish";
    EXPECT_EQ(result->count, 1);
    EXPECT_GT(result->bytes, 0);
    EXPECT_LE(result->bytes, LoopbackAcceptCounter::firstReadLimit);
}

Task<std::vector<std::int64_t>> portsOfTwo() {
    LoopbackAcceptCounter first;
    LoopbackAcceptCounter second;
    const std::optional<std::uint16_t> a = first.start();
    const std::optional<std::uint16_t> again = first.start();
    const std::optional<std::uint16_t> b = second.start();
    co_await yieldNow(mainExecutor());
    co_return std::vector<std::int64_t>{a.value_or(-1), again.value_or(-1), b.value_or(-1)};
}

TEST(LoopbackAcceptCounterTest, EachCounterListensOnAPortOfItsOwn) {
    const std::optional<std::vector<std::int64_t>> ports =
        test_support::runOnMainLoop<std::vector<std::int64_t>>([] { return portsOfTwo(); }, 10s);
    ASSERT_TRUE(ports.has_value());
    ASSERT_EQ(ports->size(), 3u);
    EXPECT_GT((*ports)[0], 0);
    EXPECT_EQ((*ports)[1], (*ports)[0]) << "a second start moved the listener";
    EXPECT_GT((*ports)[2], 0);
    EXPECT_NE((*ports)[2], (*ports)[0]);
}

} // namespace
} // namespace vorlane::platform
