// The feed server tool as a script starts it: its first line names the address, its flags set
// the server's knobs, and an interrupt ends it with status 0.
#include "Platform/Net/LoopbackFeedServer.h"
#include "tests/PlatformNet/RawHttpClient.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. Passing it to posix_spawn gives the tool the
// test's own environment.
extern char** environ;

namespace vorlane::platform::net {
namespace {

using namespace std::chrono_literals;
using test_support::RawHttpClient;

// The tool, started with its standard output on a pipe; ended and reaped at the end of the test.
class Tool {
public:
    // Failures are not thrown: pid_ stays or becomes -1, so a test must check started() before it
    // uses the tool.
    explicit Tool(std::vector<std::string> arguments) {
        int out[2];
        // Close-on-exec keeps both original pipe ends out of the child. The copy that dup2 makes
        // on standard output does not carry the flag, so it is the tool's one hold on the pipe.
        if (::pipe2(out, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        arguments.insert(arguments.begin(), VORLANE_FEED_SERVER_TOOL);
        // These pointers borrow the strings in arguments, so the program name has to be inserted
        // before they are taken: an insert can move the strings.
        std::vector<char*> argv;
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, VORLANE_FEED_SERVER_TOOL, &actions, nullptr, argv.data(), environ) !=
            0) {
            // After a failed spawn the value of the pid is unspecified, so it is set back to the
            // "not running" mark.
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // With the parent's write end closed, a read reports end of file once the tool is gone,
        // instead of waiting for bytes that can't come.
        out_ = out[0];
    }
    ~Tool() {
        // The guard matters because kill with -1 would signal every process the user may signal.
        // exitStatus() sets that value once it has reaped the child, so a finished tool is not
        // signalled or waited for again.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(out_);
    }
    // A copy would kill the same process and close the same descriptor a second time.
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;

    // The first line of its standard output, waited for at most `bound`.
    std::optional<std::string> firstLine(std::chrono::milliseconds bound) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (line.find('\n') == std::string::npos) {
            // The time left is worked out anew on each pass, so a line that arrives in pieces
            // can't stretch the wait past the deadline.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd watched{out_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&watched, 1, static_cast<int>(left.count())) <= 0) {
                return std::nullopt;
            }
            char buffer[256];
            const ssize_t got = ::read(out_, buffer, sizeof buffer);
            // Zero means the tool closed its output before it finished a line; a partial line is
            // not returned.
            if (got <= 0) {
                return std::nullopt;
            }
            line.append(buffer, static_cast<std::size_t>(got));
        }
        // Bytes read past the newline are dropped with the local buffer, so this suits one call
        // per tool.
        return line.substr(0, line.find('\n'));
    }

    // Interrupts it and answers its exit status, or none when it had not ended within `bound`.
    std::optional<int> interrupt(std::chrono::milliseconds bound) {
        ::kill(pid_, SIGINT);
        return exitStatus(bound);
    }

    // Its exit status once it ended, or none when it had not within `bound`; woken every 10 ms.
    std::optional<int> exitStatus(std::chrono::milliseconds bound) {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                // The process is reaped now and its number may be reused, so the destructor must
                // not signal it.
                pid_ = -1;
                // Death by a signal maps to 128 plus its number: a tool killed by SIGINT (2) would
                // give 130, which keeps it apart from one that handled the interrupt and exited
                // with 0.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            pollfd watched{out_, POLLIN, 0};
            ::poll(&watched, 1, 10);
        }
        return std::nullopt;
    }

    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

std::uint16_t portOf(const std::string& line) {
    std::smatch match;
    // regex_match needs the whole line to fit, so extra text before or after the address also
    // gives 0, which callers treat as no port.
    if (!std::regex_match(line, match, std::regex(R"(listening on http://127\.0\.0\.1:(\d+)/)"))) {
        return 0;
    }
    return static_cast<std::uint16_t>(std::stoi(match[1]));
}

TEST(FeedServerToolTests, NamesItsAddressFirstServesTheFolderWithItsKnobsAndEndsOnInterrupt) {
    test_support::ScratchFolder folder("vorlane-feed-tool");
    std::ofstream(folder.path() / "feed.json") << "{}";
    // The file exists, so the 404 expected below has to come from the --not-found flag and not
    // from a missing file.
    std::ofstream(folder.path() / "gone.json") << "{}";
    std::ofstream(folder.path() / "slow.json") << "{}";
    // Declared after the folder, so it is destroyed first and the tool is ended while its folder
    // object still exists.
    Tool tool(
        {"--not-found", "gone.json", "--hold", "/slow.json", "--quiet", folder.path().string()});
    ASSERT_TRUE(tool.started());
    const auto line = tool.firstLine(10s);
    ASSERT_TRUE(line.has_value()) << "no first line";
    const auto port = portOf(*line);
    ASSERT_NE(port, 0) << *line;

    RawHttpClient served(port);
    served.get("/feed.json");
    ASSERT_TRUE(served.readFor(10s));
    EXPECT_EQ(served.statusLine(), "HTTP/1.1 200 OK");
    EXPECT_EQ(served.body(), "{}");

    RawHttpClient gone(port);
    gone.get("/gone.json");
    ASSERT_TRUE(gone.readFor(10s));
    EXPECT_EQ(gone.statusLine(), "HTTP/1.1 404 Not Found");

    RawHttpClient held(port);
    held.get("/slow.json");
    RawHttpClient after(port);
    after.get("/feed.json");
    ASSERT_TRUE(after.readFor(10s));
    EXPECT_FALSE(held.hasDataNow()) << "the held request is never answered";

    EXPECT_EQ(tool.interrupt(10s), 0);
    EXPECT_TRUE(held.readFor(10s)) << "the held connection ends with the tool";
    // The connection ended without a single byte, so the interrupt did not release a late answer.
    EXPECT_TRUE(held.received().empty());
}

// An install's feed address names its port once: the tool serves at that port when told, and
// says so when another program holds it.
TEST(FeedServerToolTests, ListensAtThePortItIsGivenAndFailsWhenItIsTaken) {
    test_support::ScratchFolder folder("vorlane-feed-tool");
    std::ofstream(folder.path() / "feed.json") << "{}";
    LoopbackFeedServer holder(folder.path());
    // Letting the system pick the port gives the test a number that is certainly in use, without a
    // fixed port that might clash.
    const std::uint16_t taken = holder.start();
    {
        Tool refused({"--port", std::to_string(taken), "--quiet", folder.path().string()});
        ASSERT_TRUE(refused.started());
        EXPECT_EQ(refused.exitStatus(10s), 1) << "the port is taken";
    }
    // The port is given up before the second tool starts, so the same number that was just refused
    // should now work.
    holder.stop();

    Tool tool({"--port", std::to_string(taken), "--quiet", folder.path().string()});
    ASSERT_TRUE(tool.started());
    const auto line = tool.firstLine(10s);
    ASSERT_TRUE(line.has_value()) << "no first line";
    EXPECT_EQ(portOf(*line), taken) << *line;
    RawHttpClient served(taken);
    served.get("/feed.json");
    ASSERT_TRUE(served.readFor(10s));
    EXPECT_EQ(served.statusLine(), "HTTP/1.1 200 OK");
    EXPECT_EQ(tool.interrupt(10s), 0);
}

struct MisuseCase {
    const char* name;
    std::vector<std::string> arguments;
};

TEST(FeedServerToolTests, RefusesMisuseWithStatusTwo) {
    // The flag cases pass "/", a folder that exists, so the flag is what gets refused. 65536 is
    // one above the largest 16-bit port.
    const MisuseCase cases[] = {
        {"noFolder", {}},
        {"missingFolder", {"/nonexistent/vorlane-feed"}},
        {"zeroThrottle", {"--throttle", "0", "/"}},
        {"wordThrottle", {"--throttle", "fast", "/"}},
        {"unknownFlag", {"--loud", "/"}},
        {"flagWithoutValue", {"/", "--hold"}},
        {"zeroPort", {"--port", "0", "/"}},
        {"portTooHigh", {"--port", "65536", "/"}},
        {"wordPort", {"--port", "eighty", "/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tool tool(c.arguments);
        // The spawn itself must succeed; the refusal shows as exit status 2, distinct from the 1
        // given for a taken port.
        ASSERT_TRUE(tool.started());
        EXPECT_EQ(tool.exitStatus(10s), 2);
    }
}

} // namespace
} // namespace vorlane::platform::net
