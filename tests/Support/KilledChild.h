// A child process forked to be killed part-way through a write, and reaped within a bound.
//
// A test process has threads of its own by then (worker pools, the GLib workers earlier tests
// started), and a child forked from it holds only the forking thread: a lock another thread held
// at the fork stays locked in the child for good. Such a child blocks before it reaches the step
// it was to be killed at, which says nothing of the write under test, so it is killed and the
// attempt made again from a fresh start; a child that never gets there in three tries fails the
// test with that said, instead of hanging the run.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>

namespace vorlane::test_support {

// The child's wait status once it ended, or nothing when it had not ended within `bound` (it is
// then killed and reaped).
inline std::optional<int> reapWithin(pid_t child, std::chrono::milliseconds bound) {
    const int handle = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    bool ended = true;
    if (handle >= 0) {
        pollfd watched{handle, POLLIN, 0};
        int ready = 0;
        do {
            ready = ::poll(&watched, 1, static_cast<int>(bound.count()));
        } while (ready < 0 && errno == EINTR);
        ended = ready > 0;
        ::close(handle);
    }
    if (!ended) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended) {
        return std::nullopt;
    }
    return status;
}

// Runs `prepare(attempt)` then `body()` in a forked child (which must end by a signal of its own
// raising: `_exit(3)` follows `body` as the sign it never did), up to three times while a child is
// still running after `bound`; answers the last child's wait status, or nothing when none ended.
inline std::optional<int>
statusOfKilledChild(const std::function<void(int attempt)>& prepare,
                    const std::function<void()>& body,
                    std::chrono::milliseconds bound = std::chrono::seconds(30)) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        prepare(attempt);
        const pid_t child = ::fork();
        if (child < 0) {
            return std::nullopt;
        }
        if (child == 0) {
            body();
            ::_exit(3);
        }
        if (const auto status = reapWithin(child, bound)) {
            return status;
        }
    }
    return std::nullopt;
}

} // namespace vorlane::test_support
