// The runner program's entry: its command line, leaving cleanly with nothing to serve, leaving
// when no client comes, and failing when it cannot listen.
#include "VorlaneRunner/RunnerEntry.h"

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainLoop.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;

// Builds the argument array as main receives it: the program name first and a null pointer after
// the last word. The words are taken by value because the array needs writable characters that
// live until the parser returns.
std::optional<RunnerArguments> parse(std::vector<std::string> words) {
    // This goes before any pointer is taken, since inserting can move the strings and leave
    // earlier pointers dangling.
    words.insert(words.begin(), "VorlaneRunner");
    std::vector<char*> argv;
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // The count leaves out the closing null: {"--listen", "a"} gives 3 words and 4 array entries.
    return parseRunnerArguments(static_cast<int>(words.size()), argv.data());
}

TEST(RunnerEntry, ReadsItsCommandLine) {
    // Accepted are no words at all, or one --listen with a non-empty path and nothing after it.
    const struct {
        std::vector<std::string> words;
        std::optional<RunnerArguments> expected;
    } cases[] = {
        {{}, RunnerArguments{}},
        {{"--listen", "/run/user/1/r.sock"}, RunnerArguments{"/run/user/1/r.sock"}},
        {{"--listen"}, std::nullopt},
        {{"--listen", ""}, std::nullopt},
        {{"--listen", "a", "--listen", "b"}, std::nullopt},
        {{"--listen", "a", "extra"}, std::nullopt},
        {{"--serve", "a"}, std::nullopt},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(parse(example.words), example.expected) << testing::PrintToString(example.words);
    }
}

TEST(RunnerEntry, TheRunnerProgramLeavesCleanly) {
    char name[] = "VorlaneRunner";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(runRunnerProgram(1, argv), 0);
    // The run must not leave its main executor installed, or later code in this process would find
    // it.
    EXPECT_EQ(platform::detail::installedMainExecutor(), nullptr);
}

// An unknown option ends with 2, apart from the 1 of a failed listen.
TEST(RunnerEntry, ArgumentsThatAreNotTheRunnersEndItWithTwo) {
    char name[] = "VorlaneRunner";
    char word[] = "--serve";
    char* argv[] = {name, word, nullptr};
    EXPECT_EQ(runRunnerProgram(2, argv), 2);
}

TEST(RunnerEntry, LeavesWhenNoClientComesAndFailsWhereItCannotListen) {
    int argc = 1;
    char name[] = "VorlaneRunner";
    char* argv[] = {name, nullptr};
    const platform::CoreApplication application(argc, argv, "VorlaneRunner");
    test_support::ScratchFolder folder;
    const auto socket = (folder.path() / "idle.sock").string();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(serveRunnerSocket(socket, 50ms), 0);
    // Only the lower bound is checked, as a loaded machine may take longer than 50 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
    // The socket goes with the runner.
    EXPECT_FALSE(std::filesystem::exists(socket));
    // The socket's parent folder doesn't exist, so listening fails at once with 1, unlike the 0 of
    // an idle exit.
    EXPECT_EQ(serveRunnerSocket((folder.path() / "no-such-folder" / "r.sock").string(), 50ms), 1);
}

} // namespace
} // namespace vorlane
