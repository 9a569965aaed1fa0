// Child processes: arguments reach the program as they are, with no shell between, and ending a
// child leaves no zombie, whether it leaves when asked or has to be killed.
#include "Platform/Ipc/ChildProcess.h"

#include "tests/Support/ScratchFolder.h"

#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;

bool gone(pid_t process) {
    return ::kill(process, 0) != 0 && errno == ESRCH;
}

TEST(ChildProcess, HandsItsArgumentsOverAsTheyAreWithoutAShell) {
    test_support::ScratchFolder folder;
    // A shell would run the second command; the program gets one file name with all of it.
    const std::string name = "made; touch injected $(touch substituted)";
    const auto child = startChildProcess("/usr/bin/touch", {(folder.path() / name).string()});
    ASSERT_TRUE(child.has_value());
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(*child), &info, WEXITED | WNOWAIT), 0);
    EXPECT_EQ(info.si_code, CLD_EXITED);
    EXPECT_EQ(info.si_status, 0);
    endChildProcess(*child, 5s); // it has ended: it is only reaped
    EXPECT_TRUE(gone(*child));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{name}));
}

TEST(ChildProcess, EndsAChildThatLeavesWhenAskedAndKillsOneThatDoesNot) {
    const auto willing = startChildProcess("/usr/bin/sleep", {"30"});
    ASSERT_TRUE(willing.has_value());
    const auto start = std::chrono::steady_clock::now();
    endChildProcess(*willing, 10s);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_TRUE(gone(*willing));

    // Ignores SIGTERM; exec keeps the ignored disposition for the sleep it becomes.
    const auto stubborn = startChildProcess("/bin/sh", {"-c", "trap '' TERM; exec sleep 30"});
    ASSERT_TRUE(stubborn.has_value());
    endChildProcess(*stubborn, 200ms);
    EXPECT_TRUE(gone(*stubborn));
}

TEST(ChildProcess, AProgramThatCannotStartGivesNoProcess) {
    EXPECT_FALSE(startChildProcess("/no/such/program", {}).has_value());
    EXPECT_FALSE(startChildProcess("touch", {"/tmp/x"}).has_value()); // never searched on PATH
}

TEST(ChildProcess, TellsWhetherAChildHasEnded) {
    const auto child = startChildProcess("/usr/bin/sleep", {"30"});
    ASSERT_TRUE(child.has_value());
    EXPECT_FALSE(reapChildProcessIfEnded(*child));
    ::kill(*child, SIGKILL);
    // Waits for the end without reaping it, which is left to the call under test.
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(*child), &info, WEXITED | WNOWAIT), 0);
    EXPECT_FALSE(gone(*child)); // a zombie until reaped
    EXPECT_TRUE(reapChildProcessIfEnded(*child));
    EXPECT_TRUE(gone(*child));
}

} // namespace
} // namespace vorlane::platform
