// A service connection over a Unix stream socket, read and written from the main loop.
#include "Platform/Ipc/SocketServiceConnection.h"

#include "Platform/Scheduling/DescriptorWatch.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <coroutine>
#include <cstring>
#include <exception>
#include <map>
#include <utility>

namespace vorlane::platform {
namespace {

// A peer that stops reading cannot make us keep more than this for it; past it the link is
// given up, as the peer is no longer taking part.
constexpr std::size_t kMaxOutgoing = 4 * (kMaxServiceFrameLength + 4);
// A burst of incoming bytes is read in slices, so one busy peer cannot hold the loop: the
// notifier calls again for the rest.
constexpr std::size_t kReadSlice = 1024 * 1024;
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr Duration kFirstRetry = std::chrono::milliseconds(1);
constexpr Duration kLongestRetry = std::chrono::milliseconds(16);

// What a request waits on: its reply's data, or nothing once the link is gone.
struct ReplySlot {
    std::optional<std::optional<ServiceBytes>> answer;
    std::shared_ptr<detail::Resumption> waiter;

    void deliver(std::optional<ServiceBytes> value) {
        if (answer) {
            return;
        }
        answer.emplace(std::move(value));
        if (auto resumption = std::exchange(waiter, nullptr)) {
            detail::resumeThroughMainExecutor(std::move(resumption));
        }
    }
};

class ReplyAwaiter {
public:
    explicit ReplyAwaiter(std::shared_ptr<ReplySlot> slot) : slot_(std::move(slot)) {}
    bool await_ready() const noexcept { return slot_->answer.has_value(); }
    template <class P> void await_suspend(std::coroutine_handle<P> handle) {
        (void)mainExecutor();
        slot_->waiter = std::make_shared<detail::Resumption>(handle, detail::taskPromiseOf(handle));
    }
    std::optional<ServiceBytes> await_resume() const { return std::move(*slot_->answer); }

private:
    std::shared_ptr<ReplySlot> slot_;
};

Task<std::optional<ServiceBytes>> awaitReply(std::shared_ptr<ReplySlot> slot) {
    ReplyAwaiter awaiter(std::move(slot));
    co_return co_await awaiter;
}

// Watches and a descriptor that must go, but not from inside a watch's own call: they are
// handed to the main executor, which lets go of them on its next turn.
struct Retired {
    std::unique_ptr<DescriptorWatch> read;
    std::unique_ptr<DescriptorWatch> write;
    int descriptor = -1;
    ~Retired() {
        read.reset();
        write.reset();
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
};

void retire(std::shared_ptr<Retired> retired) {
    if (Executor* executor = detail::installedMainExecutor()) {
        try {
            executor->post([retired] { (void)retired; });
        } catch (...) {
            // Released here instead.
        }
    }
}

std::optional<uid_t> peerUserOf(int descriptor) {
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof(credentials)) {
        return std::nullopt;
    }
    return credentials.uid;
}

class SocketServiceConnection final : public ServiceConnection,
                                      public std::enable_shared_from_this<SocketServiceConnection> {
public:
    explicit SocketServiceConnection(ServiceSocketOptions options)
        : options_(std::move(options)), chunk_(kReadChunk) {}

    ~SocketServiceConnection() override {
        retryWork_.cancel();
        endWaiters();
        serving_.clear();
        closeDescriptor();
    }

    Task<std::optional<ServiceBytes>> request(std::string method, ServiceBytes data) override {
        assertMainThread("ServiceConnection.request");
        auto slot = std::make_shared<ReplySlot>();
        if (!valid_) {
            slot->deliver(std::nullopt);
            return awaitReply(std::move(slot));
        }
        const std::uint64_t id = nextId_++;
        auto frame = encodeServiceFrame(
            ServiceFrame{id, ServiceFrameType::request, std::move(method), std::move(data)});
        if (!frame) {
            slot->deliver(std::nullopt);
            return awaitReply(std::move(slot));
        }
        waiting_.emplace(id, slot);
        send(std::move(*frame));
        return awaitReply(std::move(slot));
    }

    void setRequestHandler(RequestHandler handler) override {
        assertMainThread("ServiceConnection.setRequestHandler");
        if (valid_) {
            handler_ = std::move(handler);
        }
    }

    void setInvalidationHandler(std::function<void()> handler) override {
        assertMainThread("ServiceConnection.setInvalidationHandler");
        if (valid_) {
            onInvalidated_ = std::move(handler);
            return;
        }
        if (handler && !handlerCalled_) {
            handlerCalled_ = true;
            mainExecutor().post(std::move(handler));
        }
    }

    void invalidate() override {
        assertMainThread("ServiceConnection.invalidate");
        lose();
    }

    bool isValid() const override { return valid_; }

    std::optional<uid_t> peerUserId() const override { return peer_; }

    // Serves a connected socket; false when the link was lost at once.
    void adopt(int descriptor) {
        descriptor_ = descriptor;
        peer_ = peerUserOf(descriptor);
        if (!peer_ || *peer_ != expectedPeerUser(options_)) {
            lose();
            return;
        }
        std::weak_ptr<SocketServiceConnection> weak = weak_from_this();
        readWatch_ = watchReadable(
            descriptor,
            [weak] {
                if (const auto self = weak.lock()) {
                    self->readAvailable();
                }
            },
            [] {});
        if (!readWatch_) {
            lose();
            return;
        }
        flush();
    }

    void connect(std::string path) {
        path_ = std::move(path);
        deadline_ = mainExecutor().now() + options_.connectFor;
        retryDelay_ = kFirstRetry;
        attemptConnect();
    }

private:
    void attemptConnect() {
        if (!valid_) {
            return;
        }
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path_.empty() || path_.size() >= sizeof(address.sun_path)) {
            lose();
            return;
        }
        std::memcpy(address.sun_path, path_.data(), path_.size());
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (descriptor < 0) {
            lose();
            return;
        }
        if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) ==
            0) {
            adopt(descriptor);
            return;
        }
        ::close(descriptor);
        Executor& executor = mainExecutor();
        if (executor.now() >= deadline_) {
            lose();
            return;
        }
        const Duration delay = retryDelay_;
        retryDelay_ = std::min(retryDelay_ * 2, kLongestRetry);
        std::weak_ptr<SocketServiceConnection> weak = weak_from_this();
        retryWork_ = executor.schedule(delay, [weak] {
            if (const auto self = weak.lock()) {
                self->attemptConnect();
            }
        });
    }

    void send(ServiceBytes frame) {
        if (outgoing_.size() - outgoingStart_ + frame.size() > kMaxOutgoing) {
            lose();
            return;
        }
        outgoing_.insert(outgoing_.end(), frame.begin(), frame.end());
        flush();
    }

    void flush() {
        if (!valid_ || descriptor_ < 0) {
            return; // still connecting: the bytes wait
        }
        while (outgoingStart_ < outgoing_.size()) {
            const auto sent =
                ::send(descriptor_, outgoing_.data() + outgoingStart_,
                       outgoing_.size() - outgoingStart_, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent > 0) {
                outgoingStart_ += static_cast<std::size_t>(sent);
                continue;
            }
            if (sent < 0 && errno == EINTR) {
                continue;
            }
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                break;
            }
            lose();
            return;
        }
        if (outgoingStart_ == outgoing_.size()) {
            outgoing_.clear();
            outgoingStart_ = 0;
            if (writeWatch_) {
                auto retired = std::make_shared<Retired>();
                retired->write = std::move(writeWatch_);
                retire(std::move(retired));
            }
            return;
        }
        if (!writeWatch_) {
            std::weak_ptr<SocketServiceConnection> weak = weak_from_this();
            writeWatch_ = watchWritable(descriptor_, [weak] {
                if (const auto self = weak.lock()) {
                    self->flush();
                }
            });
            if (!writeWatch_) {
                lose();
            }
        }
    }

    void readAvailable() {
        const auto keep = shared_from_this();
        std::size_t total = 0;
        while (valid_ && total < kReadSlice) {
            const auto count = ::recv(descriptor_, chunk_.data(), chunk_.size(), MSG_DONTWAIT);
            if (count > 0) {
                total += static_cast<std::size_t>(count);
                reader_.feed(
                    std::span<const std::uint8_t>(chunk_.data(), static_cast<std::size_t>(count)));
                dispatchFrames();
                continue;
            }
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                return;
            }
            lose(); // the other end closed, or the socket failed
            return;
        }
    }

    void dispatchFrames() {
        while (valid_) {
            auto frame = reader_.take();
            if (!frame) {
                if (reader_.failed()) {
                    lose();
                }
                return;
            }
            if (frame->type == ServiceFrameType::reply) {
                const auto found = waiting_.find(frame->id);
                if (found != waiting_.end()) {
                    const auto slot = found->second;
                    waiting_.erase(found);
                    slot->deliver(std::move(frame->data));
                }
                continue;
            }
            serve(std::move(*frame));
        }
    }

    void serve(ServiceFrame frame) {
        if (!handler_) {
            reply(frame.id, std::move(frame.method), {});
            return;
        }
        const std::uint64_t key = nextServing_++;
        serving_.emplace(key, spawn(mainExecutor(), &SocketServiceConnection::answer,
                                    weak_from_this(), key, frame.id, std::move(frame.method),
                                    handler_, std::move(frame.data)));
    }

    static Task<void> answer(std::weak_ptr<SocketServiceConnection> weak, std::uint64_t key,
                             std::uint64_t id, std::string method, RequestHandler handler,
                             ServiceBytes data) {
        ServiceBytes result;
        try {
            Task<ServiceBytes> work = handler(method, std::move(data));
            result = co_await std::move(work);
        } catch (const CancellationError&) {
            throw;
        } catch (...) {
            result.clear();
        }
        if (const auto self = weak.lock()) {
            self->finishServing(key, id, std::move(method), std::move(result));
        }
    }

    void finishServing(std::uint64_t key, std::uint64_t id, std::string method,
                       ServiceBytes result) {
        if (const auto found = serving_.find(key); found != serving_.end()) {
            found->second.detach(); // it is this very task, ending now
            serving_.erase(found);
        }
        if (valid_) {
            reply(id, std::move(method), std::move(result));
        }
    }

    void reply(std::uint64_t id, std::string method, ServiceBytes data) {
        auto frame = encodeServiceFrame(ServiceFrame{id, ServiceFrameType::reply, method, data});
        if (!frame) {
            // Too long for a frame: the request is still answered, with nothing.
            frame = encodeServiceFrame(ServiceFrame{id, ServiceFrameType::reply, method, {}});
        }
        if (frame) {
            send(std::move(*frame));
        }
    }

    void lose() {
        if (!valid_) {
            return;
        }
        const auto keep = weak_from_this().lock(); // null only while being made
        valid_ = false;
        retryWork_.cancel();
        endWaiters();
        serving_.clear();
        handler_ = nullptr;
        closeDescriptor();
        outgoing_.clear();
        outgoingStart_ = 0;
        if (auto handler = std::exchange(onInvalidated_, nullptr)) {
            handlerCalled_ = true;
            handler();
        }
    }

    void endWaiters() {
        auto waiting = std::exchange(waiting_, {});
        for (auto& [id, slot] : waiting) {
            slot->deliver(std::nullopt);
        }
    }

    void closeDescriptor() {
        if (descriptor_ >= 0) {
            // The other end sees the link end now, whenever the descriptor itself goes.
            ::shutdown(descriptor_, SHUT_RDWR);
        }
        auto retired = std::make_shared<Retired>();
        retired->read = std::move(readWatch_);
        retired->write = std::move(writeWatch_);
        retired->descriptor = std::exchange(descriptor_, -1);
        retire(std::move(retired));
    }

    ServiceSocketOptions options_;
    int descriptor_ = -1;
    bool valid_ = true;
    bool handlerCalled_ = false;
    std::optional<uid_t> peer_;
    std::unique_ptr<DescriptorWatch> readWatch_;
    std::unique_ptr<DescriptorWatch> writeWatch_;
    ServiceFrameReader reader_;
    std::vector<std::uint8_t> chunk_;
    ServiceBytes outgoing_;
    std::size_t outgoingStart_ = 0;
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, std::shared_ptr<ReplySlot>> waiting_;
    std::uint64_t nextServing_ = 1;
    std::map<std::uint64_t, TaskHandle<void>> serving_;
    RequestHandler handler_;
    std::function<void()> onInvalidated_;
    std::string path_;
    MonotonicInstant deadline_{};
    Duration retryDelay_ = kFirstRetry;
    ScheduledWork retryWork_;
};

} // namespace

uid_t expectedPeerUser(const ServiceSocketOptions& options) {
    return options.ownUserId ? options.ownUserId() : ::geteuid();
}

std::shared_ptr<ServiceConnection> adoptServiceSocket(int descriptor,
                                                      ServiceSocketOptions options) {
    assertMainThread("adoptServiceSocket");
    auto connection = std::make_shared<SocketServiceConnection>(std::move(options));
    connection->adopt(descriptor);
    return connection;
}

std::shared_ptr<ServiceConnection> connectServiceSocket(std::string path,
                                                        ServiceSocketOptions options) {
    assertMainThread("connectServiceSocket");
    auto connection = std::make_shared<SocketServiceConnection>(std::move(options));
    connection->connect(std::move(path));
    return connection;
}

} // namespace vorlane::platform
