// An eventfd beside the connection's descriptor in one poll.
#include "Platform/X11/ReaderWake.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace vorlane::platform::x11 {

ReaderWake::ReaderWake() : wakeDescriptor_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ReaderWake::~ReaderWake() {
    if (wakeDescriptor_ >= 0) {
        ::close(wakeDescriptor_);
    }
}

void ReaderWake::wake() {
    if (wakeDescriptor_ < 0) {
        return;
    }
    const std::uint64_t one = 1;
    // Full only after 2^64 - 2 wake-ups nobody took, when the sleeper is already due to wake.
    [[maybe_unused]] const auto written = ::write(wakeDescriptor_, &one, sizeof(one));
}

void ReaderWake::wait(int descriptor) {
    pollfd descriptors[2] = {{descriptor, POLLIN, 0}, {wakeDescriptor_, POLLIN, 0}};
    const int timeout = wakeDescriptor_ >= 0 ? -1 : 100;
    while (::poll(descriptors, 2, timeout) < 0 && errno == EINTR) {
    }
    if (wakeDescriptor_ >= 0 && (descriptors[1].revents & POLLIN) != 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto taken = ::read(wakeDescriptor_, &count, sizeof(count));
    }
}

} // namespace vorlane::platform::x11
