// Accepting service connections on a Unix stream socket from the main loop.
#include "Platform/Ipc/ServiceListener.h"

#include "Platform/Scheduling/DescriptorWatch.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace vorlane::platform {

struct ServiceListener::State {
    int descriptor = -1;
    AcceptHandler onAccept;
    ServiceSocketOptions options;
    std::unique_ptr<DescriptorWatch> watch;
    bool closed = false;

    ~State() {
        watch.reset();
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }

    void acceptWaiting() {
        while (!closed) {
            const int accepted =
                ::accept4(descriptor, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (accepted < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return; // nothing more waiting (or a connection that went before it was taken)
            }
            auto connection = adoptServiceSocket(accepted, options);
            // A peer of another user, or one that cannot be told, is lost at once: it never
            // reaches the handler.
            if (connection->isValid() && onAccept) {
                onAccept(std::move(connection));
            }
        }
    }
};

ServiceListener::ServiceListener(std::string path, AcceptHandler onAccept,
                                 ServiceSocketOptions options)
    : path_(std::move(path)), state_(std::make_shared<State>()) {
    assertMainThread("ServiceListener");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path_.empty() || path_.size() >= sizeof(address.sun_path)) {
        throw std::invalid_argument("ServiceListener: the path does not fit a socket address");
    }
    std::memcpy(address.sun_path, path_.data(), path_.size());
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        throw std::system_error(errno, std::generic_category(), "ServiceListener: socket");
    }
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        const int error = errno;
        ::close(descriptor);
        throw std::system_error(error, std::generic_category(), "ServiceListener: bind");
    }
    if (::listen(descriptor, 16) != 0) {
        const int error = errno;
        ::close(descriptor);
        ::unlink(path_.c_str());
        throw std::system_error(error, std::generic_category(), "ServiceListener: listen");
    }
    state_->descriptor = descriptor;
    state_->onAccept = std::move(onAccept);
    state_->options = std::move(options);
    std::weak_ptr<State> weak = state_;
    state_->watch = watchReadable(
        descriptor,
        [weak] {
            if (const auto state = weak.lock()) {
                state->acceptWaiting();
            }
        },
        [] {});
    if (!state_->watch) {
        ::unlink(path_.c_str());
        throw std::logic_error("ServiceListener: no main loop to watch the socket with");
    }
}

ServiceListener::~ServiceListener() {
    assertMainThread("ServiceListener.end");
    ::unlink(path_.c_str());
    state_->closed = true;
    state_->onAccept = nullptr;
    // The listener may be dropped from inside its own accept handler: the watch and the socket
    // go on the executor's next turn, never inside the watch's call.
    if (Executor* executor = detail::installedMainExecutor()) {
        try {
            executor->post([state = std::move(state_)] { (void)state; });
        } catch (...) {
        }
    }
}

} // namespace vorlane::platform
