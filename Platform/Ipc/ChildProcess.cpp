// Child processes through posix_spawn, waited for through a pidfd.
#include "Platform/Ipc/ChildProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

extern char** environ;

namespace vorlane::platform {

std::optional<pid_t> startChildProcess(const std::string& program,
                                       const std::vector<std::string>& arguments) {
    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.push_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = -1;
    if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return std::nullopt;
    }
    return child;
}

bool reapChildProcessIfEnded(pid_t child) {
    int status = 0;
    for (;;) {
        const pid_t reaped = ::waitpid(child, &status, WNOHANG);
        if (reaped == child) {
            return true;
        }
        if (reaped < 0 && errno == EINTR) {
            continue;
        }
        // Still running (0), or not ours to wait for any more (ECHILD): nothing to reap.
        return reaped < 0;
    }
}

void endChildProcess(pid_t child, Duration grace) {
    if (child <= 0 || reapChildProcessIfEnded(child)) {
        return;
    }
    ::kill(child, SIGTERM);
    // A pidfd turns readable when the process ends, so the wait ends exactly then.
    const int watch = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    if (watch >= 0) {
        pollfd descriptor{watch, POLLIN, 0};
        const auto milliseconds =
            std::chrono::duration_cast<std::chrono::milliseconds>(grace).count();
        while (::poll(&descriptor, 1, static_cast<int>(milliseconds)) < 0 && errno == EINTR) {
        }
        ::close(watch);
    }
    if (reapChildProcessIfEnded(child)) {
        return;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace vorlane::platform
