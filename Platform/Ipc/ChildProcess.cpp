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
    return startChildProcess(program, arguments, {});
}

std::optional<pid_t> startChildProcess(const std::string& program,
                                       const std::vector<std::string>& arguments,
                                       const std::vector<ChildDescriptor>& descriptors) {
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
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0) {
        return std::nullopt;
    }
    bool given = true;
    for (const auto& descriptor : descriptors) {
        // A descriptor already under its number would keep its close-on-exec flag through a
        // copy onto itself; the caller's numbers never coincide with the child's (checked).
        given =
            given && descriptor.here >= 0 && descriptor.inChild >= 0 &&
            descriptor.here != descriptor.inChild &&
            ::posix_spawn_file_actions_adddup2(&actions, descriptor.here, descriptor.inChild) == 0;
    }
    pid_t child = -1;
    const bool started = given && ::posix_spawn(&child, program.c_str(), &actions, nullptr,
                                                argv.data(), environ) == 0;
    ::posix_spawn_file_actions_destroy(&actions);
    if (!started) {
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
