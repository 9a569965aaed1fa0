// Two ends of the service link in one process, on the real main loop: requests and replies both
// ways and out of order, the loss of the link ending every wait with nothing, the invalidation
// handler called once, writes larger than the socket holds, and the peer's user checked.
#include "Platform/Ipc/ServiceConnection.h"
#include "Platform/Ipc/ServiceListener.h"
#include "Platform/Ipc/SocketServiceConnection.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "tests/Support/Bytes.h"
#include "tests/Support/MainLoopRun.h"
#include "tests/Support/ScratchFolder.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <coroutine>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;
using Connection = std::shared_ptr<ServiceConnection>;

using test_support::bytesOf;

std::string textOf(const std::optional<ServiceBytes>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<nothing>";
}

struct Pair {
    Connection left;
    Connection right;
};

Pair connectedPair() {
    int ends[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends), 0);
    return Pair{adoptServiceSocket(ends[0]), adoptServiceSocket(ends[1])};
}

// Opened once by the test; whoever awaits it before then waits.
class Gate {
public:
    void open() {
        open_ = true;
        if (auto waiter = std::exchange(waiter_, nullptr)) {
            detail::resumeThroughMainExecutor(std::move(waiter));
        }
    }

    class Awaiter {
    public:
        explicit Awaiter(Gate& gate) : gate_(&gate) {}
        bool await_ready() const noexcept { return gate_->open_; }
        template <class P> void await_suspend(std::coroutine_handle<P> handle) {
            gate_->waiter_ =
                std::make_shared<detail::Resumption>(handle, detail::taskPromiseOf(handle));
        }
        void await_resume() const noexcept {}

    private:
        Gate* gate_;
    };
    Awaiter wait() { return Awaiter(*this); }

private:
    bool open_ = false;
    std::shared_ptr<detail::Resumption> waiter_;
};

Task<ServiceBytes> echoUpper(std::string method, ServiceBytes data) {
    std::string text = method + ":" + std::string(data.begin(), data.end());
    for (auto& character : text) {
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    }
    co_return bytesOf(text);
}

Task<std::vector<std::string>> bothWays() {
    auto pair = connectedPair();
    pair.right->setRequestHandler(echoUpper);
    pair.left->setRequestHandler([](std::string method, ServiceBytes data) {
        return echoUpper("left " + method, std::move(data));
    });
    std::vector<std::string> seen;
    seen.push_back(textOf(co_await pair.left->request("poll", bytesOf("[1,2]"))));
    seen.push_back(textOf(co_await pair.right->request("callService", bytesOf("x"))));
    seen.push_back(textOf(co_await pair.left->request("empty", {})));
    seen.push_back(pair.left->peerUserId() == ::geteuid() ? "peer is us" : "peer unknown");
    co_return seen;
}

TEST(ServiceConnection, AnswersRequestsBothWays) {
    const auto seen = test_support::runOnMainLoop<std::vector<std::string>>(bothWays);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, (std::vector<std::string>{"POLL:[1,2]", "LEFT CALLSERVICE:X",
                                               "EMPTY:", "peer is us"}));
}

struct OutOfOrder {
    std::vector<std::string> finished;
};

Task<void> noteReply(Task<std::optional<ServiceBytes>> reply, std::string name,
                     std::shared_ptr<OutOfOrder> record) {
    const auto bytes = co_await std::move(reply);
    record->finished.push_back(name + "=" + textOf(bytes));
}

Task<ServiceBytes> heldUntilOpen(std::shared_ptr<Gate> gate, ServiceBytes data) {
    co_await gate->wait();
    co_return data;
}

Task<std::vector<std::string>> repliesOutOfOrder() {
    auto pair = connectedPair();
    auto gate = std::make_shared<Gate>();
    pair.right->setRequestHandler([gate](std::string method, ServiceBytes data) {
        if (method == "slow") {
            return heldUntilOpen(gate, std::move(data));
        }
        gate->open(); // the slow one is answered only after this one
        return echoUpper(std::move(method), std::move(data));
    });
    auto record = std::make_shared<OutOfOrder>();
    // Each starts at once and notes its reply when it comes.
    auto slow = noteReply(pair.left->request("slow", bytesOf("first")), "slow", record);
    auto fast = noteReply(pair.left->request("fast", bytesOf("second")), "fast", record);
    co_await std::move(slow);
    co_await std::move(fast);
    co_return record->finished;
}

TEST(ServiceConnection, RepliesInAnyOrderReachTheirOwnRequests) {
    const auto finished = test_support::runOnMainLoop<std::vector<std::string>>(repliesOutOfOrder);
    ASSERT_TRUE(finished.has_value());
    EXPECT_EQ(*finished, (std::vector<std::string>{"fast=FAST:SECOND", "slow=first"}));
}

struct LossRecord {
    std::vector<std::string> replies;
    int leftInvalidations = 0;
    int rightInvalidations = 0;
    bool leftValid = true;
    std::string afterLoss;
};

Task<ServiceBytes> neverAnswered(std::shared_ptr<Gate> gate) {
    co_await gate->wait();
    co_return ServiceBytes{};
}

Task<LossRecord> lossEndsWaiters(bool closedByPeer) {
    auto pair = connectedPair();
    auto never = std::make_shared<Gate>();
    auto bothArrived = std::make_shared<Gate>();
    auto arrivals = std::make_shared<int>(0);
    pair.right->setRequestHandler([never, bothArrived, arrivals](std::string, ServiceBytes) {
        if (++*arrivals == 2) {
            bothArrived->open();
        }
        return neverAnswered(never);
    });
    auto record = std::make_shared<LossRecord>();
    pair.left->setInvalidationHandler([record] { ++record->leftInvalidations; });
    pair.right->setInvalidationHandler([record] { ++record->rightInvalidations; });
    auto first = pair.left->request("poll", bytesOf("a"));
    auto second = pair.left->request("invoke", bytesOf("b"));
    co_await bothArrived->wait();
    if (closedByPeer) {
        pair.right.reset(); // the other end goes away without a word
    } else {
        pair.left->invalidate();
        pair.left->invalidate();
    }
    record->replies.push_back(textOf(co_await std::move(first)));
    record->replies.push_back(textOf(co_await std::move(second)));
    record->leftValid = pair.left->isValid();
    record->afterLoss = textOf(co_await pair.left->request("poll", {}));
    pair.left->invalidate();
    // The other end's handlers end at last; nothing they answer goes anywhere.
    never->open();
    for (int turn = 0; turn < 5; ++turn) {
        co_await yieldNow(mainExecutor());
    }
    co_return *record;
}

TEST(ServiceConnection, LosingTheLinkEndsEveryWaitWithNothingAndTellsOnce) {
    for (const bool closedByPeer : {true, false}) {
        const auto record = test_support::runOnMainLoop<LossRecord>(
            [closedByPeer] { return lossEndsWaiters(closedByPeer); });
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->replies, (std::vector<std::string>{"<nothing>", "<nothing>"}));
        EXPECT_EQ(record->leftInvalidations, 1) << closedByPeer;
        // Closing one end is seen by the other as a loss; a peer destroyed tells nobody.
        EXPECT_EQ(record->rightInvalidations, closedByPeer ? 0 : 1);
        EXPECT_FALSE(record->leftValid);
        EXPECT_EQ(record->afterLoss, "<nothing>");
    }
}

Task<std::vector<std::string>> handlerFailuresAndLateHandlers() {
    auto pair = connectedPair();
    std::vector<std::string> seen;
    // Without a handler, a request is answered with empty data.
    seen.push_back(textOf(co_await pair.left->request("poll", bytesOf("x"))));
    pair.right->setRequestHandler([](std::string, ServiceBytes) -> Task<ServiceBytes> {
        throw std::runtime_error("refused");
    });
    seen.push_back(textOf(co_await pair.left->request("poll", bytesOf("x"))));
    pair.left->invalidate();
    int calls = 0;
    pair.left->setInvalidationHandler([&calls] { ++calls; });
    co_await yieldNow(mainExecutor());
    co_await yieldNow(mainExecutor());
    seen.push_back("late handler calls: " + std::to_string(calls));
    co_return seen;
}

TEST(ServiceConnection, AnswersEmptyDataWithoutAHandlerOrWhenItFails) {
    const auto seen =
        test_support::runOnMainLoop<std::vector<std::string>>(handlerFailuresAndLateHandlers);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, (std::vector<std::string>{"", "", "late handler calls: 1"}));
}

Task<ServiceBytes> sameBack(std::string, ServiceBytes data) {
    co_return data;
}

Task<bool> largeFramesBothWays() {
    auto pair = connectedPair();
    pair.right->setRequestHandler(sameBack);
    // Far more than a socket's buffer: the rest waits in the outgoing buffer and leaves as the
    // other end reads.
    ServiceBytes big(1024 * 1024);
    for (std::size_t index = 0; index < big.size(); ++index) {
        big[index] = static_cast<std::uint8_t>(index * 7);
    }
    auto one = pair.left->request("echo", big);
    auto two = pair.left->request("echo", big);
    const auto first = co_await std::move(one);
    const auto second = co_await std::move(two);
    co_return first == big&& second == big;
}

TEST(ServiceConnection, CarriesFramesLargerThanTheSocketHoldsWithoutBlocking) {
    const auto same = test_support::runOnMainLoop<bool>(largeFramesBothWays);
    ASSERT_TRUE(same.has_value());
    EXPECT_TRUE(*same);
}

Task<std::vector<std::string>> malformedFromPeer() {
    int ends[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends), 0);
    auto connection = adoptServiceSocket(ends[0]);
    int invalidations = 0;
    connection->setInvalidationHandler([&invalidations] { ++invalidations; });
    auto waiting = connection->request("poll", {});
    const std::string garbage = std::string("\0\0\0\x05", 4) + "hello";
    EXPECT_EQ(::write(ends[1], garbage.data(), garbage.size()),
              static_cast<ssize_t>(garbage.size()));
    std::vector<std::string> seen;
    seen.push_back(textOf(co_await std::move(waiting)));
    seen.push_back(connection->isValid() ? "valid" : "lost");
    seen.push_back(std::to_string(invalidations));
    ::close(ends[1]);
    co_return seen;
}

TEST(ServiceConnection, AMalformedFrameFromThePeerEndsTheLink) {
    const auto seen = test_support::runOnMainLoop<std::vector<std::string>>(malformedFromPeer);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, (std::vector<std::string>{"<nothing>", "lost", "1"}));
}

struct ListenRecord {
    int accepted = 0;
    std::string reply;
    bool clientLost = false;
};

Task<ListenRecord> listenAs(std::string path, bool pretendOtherUser) {
    auto record = std::make_shared<ListenRecord>();
    std::vector<Connection> kept;
    ServiceSocketOptions listening;
    if (pretendOtherUser) {
        // As if the listener ran as another user: this process's peers are not its own.
        listening.ownUserId = [] { return ::geteuid() + 1; };
    }
    ServiceListener listener(
        path,
        [record, &kept](Connection connection) {
            ++record->accepted;
            connection->setRequestHandler(echoUpper);
            kept.push_back(std::move(connection));
        },
        listening);
    auto client = connectServiceSocket(path);
    bool lost = false;
    client->setInvalidationHandler([&lost] { lost = true; });
    record->reply = textOf(co_await client->request("setup", bytesOf("image")));
    record->clientLost = lost;
    co_return *record;
}

TEST(ServiceListener, ServesConnectionsOfItsOwnUserOnly) {
    test_support::ScratchFolder folder;
    const auto own = test_support::runOnMainLoop<ListenRecord>(
        [&] { return listenAs(folder.path() / "own.sock", false); });
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->accepted, 1);
    EXPECT_EQ(own->reply, "SETUP:IMAGE");
    EXPECT_FALSE(own->clientLost);

    const auto other = test_support::runOnMainLoop<ListenRecord>(
        [&] { return listenAs(folder.path() / "other.sock", true); });
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->accepted, 0);
    EXPECT_EQ(other->reply, "<nothing>");
    EXPECT_TRUE(other->clientLost);
}

Task<std::vector<std::string>> adoptedFromAnotherUser() {
    int ends[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends), 0);
    ServiceSocketOptions options;
    options.ownUserId = [] { return ::geteuid() + 1; };
    auto connection = adoptServiceSocket(ends[0], options);
    int invalidations = 0;
    connection->setInvalidationHandler([&invalidations] { ++invalidations; });
    std::vector<std::string> seen;
    seen.push_back(connection->isValid() ? "valid" : "lost");
    seen.push_back(textOf(co_await connection->request("poll", {})));
    // The other end sees the link closed.
    char byte = 0;
    seen.push_back(::read(ends[1], &byte, 1) == 0 ? "closed" : "open");
    // A handler set after the loss is called on the next turn.
    co_await yieldNow(mainExecutor());
    seen.push_back(std::to_string(invalidations));
    ::close(ends[1]);
    co_return seen;
}

TEST(ServiceConnection, APeerOfAnotherUserIsLostAtOnce) {
    const auto seen = test_support::runOnMainLoop<std::vector<std::string>>(adoptedFromAnotherUser);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, (std::vector<std::string>{"lost", "<nothing>", "closed", "1"}));
}

Task<std::vector<std::string>> connectBeforeListening(std::string path) {
    auto client = connectServiceSocket(path);
    // Asked before anything listens: it waits in the client's buffer.
    auto early = client->request("setup", bytesOf("early"));
    std::unique_ptr<ServiceListener> listener;
    std::vector<Connection> kept;
    // The client's first attempt finds nothing there; the listener comes a turn later.
    co_await yieldNow(mainExecutor());
    listener = std::make_unique<ServiceListener>(path, [&kept](Connection connection) {
        connection->setRequestHandler(echoUpper);
        kept.push_back(std::move(connection));
    });
    std::vector<std::string> seen;
    seen.push_back(textOf(co_await std::move(early)));

    ServiceSocketOptions brief;
    brief.connectFor = 40ms;
    auto nowhere = connectServiceSocket(path + ".absent", brief);
    bool lost = false;
    nowhere->setInvalidationHandler([&lost] { lost = true; });
    seen.push_back(textOf(co_await nowhere->request("setup", {})));
    seen.push_back(lost ? "given up" : "still trying");
    co_return seen;
}

TEST(ServiceConnection, ConnectingByPathWaitsForTheListenerThenGivesUp) {
    test_support::ScratchFolder folder;
    const auto seen = test_support::runOnMainLoop<std::vector<std::string>>(
        [&] { return connectBeforeListening(folder.path() / "late.sock"); });
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, (std::vector<std::string>{"SETUP:EARLY", "<nothing>", "given up"}));
}

} // namespace
} // namespace vorlane::platform
