// Starting, reading and reaping a child program without a shell.
#include "tests/PlatformX11/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

// Children are spawned with their stdout on a pipe, which readLine() cuts into lines through
// buffer_. waitForExit() reaps the process and keeps its result in status_; the destructor kills
// and reaps a started child that has no result yet. The free functions at the end build on this:
// they judge a command's exit status or read what xwininfo prints about a window.
extern char** environ;

namespace vorlane::test_support {

ChildProcess::ChildProcess(std::vector<std::string> arguments, ChildErrors errors) {
    int pipeEnds[2];
    // Close-on-exec keeps these two descriptors out of every program started; the dup2 copies
    // below stay open in the child. A stray write end elsewhere would hold back the end of output.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    if (errors == ChildErrors::readAsOutput) {
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    }
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        pid_ = child;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // With this process's write end closed, reading ends once the child's side closes; after a
    // failed spawn readLine() finds the end at once.
    output_ = pipeEnds[0];
}

ChildProcess::~ChildProcess() {
    // Once status_ is set the process is reaped and its number may belong to another, so it must
    // not be signalled.
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (output_ >= 0) {
        ::close(output_);
    }
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (const auto end = buffer_.find('\n'); end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return line;
        }
        if (output_ < 0) {
            return std::nullopt;
        }
        // What is already written is read even when the time is up, so a limit of zero asks
        // without waiting.
        const auto left = std::max<std::chrono::milliseconds::rep>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(
                   deadline - std::chrono::steady_clock::now())
                   .count());
        pollfd descriptor{output_, POLLIN, 0};
        // A poll cut short by a signal lands here too; the loop then goes on with the time that is
        // left.
        if (::poll(&descriptor, 1, static_cast<int>(left)) <= 0) {
            if (left == 0) {
                return std::nullopt;
            }
            continue;
        }
        char chunk[256];
        const auto count = ::read(output_, chunk, sizeof(chunk));
        if (count <= 0) {
            return std::nullopt;
        }
        buffer_.append(chunk, static_cast<std::size_t>(count));
    }
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds limit) {
    if (status_ || pid_ <= 0) {
        return status_;
    }
    // A pidfd becomes readable when the process ends, so the wait wakes exactly then.
    const int watch = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    if (watch >= 0) {
        pollfd descriptor{watch, POLLIN, 0};
        ::poll(&descriptor, 1, static_cast<int>(limit.count()));
        ::close(watch);
    }
    int status = 0;
    // WNOHANG keeps this from blocking when the poll timed out; status_ then stays absent and a
    // later call can ask again.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        // A process ended by SIGKILL, signal 9, gives 128 + 9 = 137.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return status_;
}

bool runToEnd(std::vector<std::string> arguments, std::chrono::milliseconds limit) {
    ChildProcess process(std::move(arguments));
    // An absent status does not equal 0, so a time-out counts as failure, and the destructor then
    // ends the process.
    return process.waitForExit(limit) == 0;
}

bool windowViewable(std::uint64_t window) {
    using namespace std::chrono_literals;
    ChildProcess process({"xwininfo", "-id", std::to_string(window)});
    bool viewable = false;
    while (const auto line = process.readLine(3s)) {
        if (line->find("Map State:") != std::string::npos) {
            // The capital V matters: a mapped window with an unmapped ancestor reads IsUnviewable,
            // which does not match.
            viewable = line->find("IsViewable") != std::string::npos;
        }
    }
    (void)process.waitForExit(3s);
    return viewable;
}

std::optional<std::uint64_t> frameWindow(std::uint64_t window) {
    using namespace std::chrono_literals;
    ChildProcess process({"xwininfo", "-tree", "-id", std::to_string(window)});
    std::optional<std::uint64_t> root;
    std::optional<std::uint64_t> parent;
    const auto number = [](const std::string& line) -> std::optional<std::uint64_t> {
        const auto at = line.find("0x");
        if (at == std::string::npos) {
            return std::nullopt;
        }
        // Parsing stops at the first character that is no hex digit, so "0x1e00003 (has no name)"
        // gives 31457283.
        return std::stoull(line.substr(at), nullptr, 16);
    };
    while (const auto line = process.readLine(3s)) {
        if (line->find("Root window id:") != std::string::npos) {
            root = number(*line);
        } else if (line->find("Parent window id:") != std::string::npos) {
            parent = number(*line);
        }
    }
    (void)process.waitForExit(3s);
    if (!parent || parent == root) {
        return std::nullopt;
    }
    return parent;
}

} // namespace vorlane::test_support
