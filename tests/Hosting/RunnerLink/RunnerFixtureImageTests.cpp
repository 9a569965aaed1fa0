// The runner fixture image's own promises, on which the tests of a runner that dies rely: it
// aborts on the poll its environment names (counted over the process, the image closed and opened
// again between polls), or while a named file exists, and polls normally otherwise.
#include "Hosting/RunnerLink/RunnerImageLoader.h"

#include "tests/Hosting/RunnerLink/RunnerLinkTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace vorlane {
namespace {

class RunnerFixtureImageDeathTest : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        ::unsetenv("VORLANE_FIXTURE_ABORT_ON_POLL");
        ::unsetenv("VORLANE_FIXTURE_CRASH_FILE");
        ::unsetenv("VORLANE_FIXTURE_POLL_COUNT");
    }
    void TearDown() override {
        ::unsetenv("VORLANE_FIXTURE_ABORT_ON_POLL");
        ::unsetenv("VORLANE_FIXTURE_CRASH_FILE");
        ::unsetenv("VORLANE_FIXTURE_POLL_COUNT");
        ExecutorFixture::TearDown();
    }

    // Loads the fixture and polls it `times` times; true when every poll gave its two items.
    bool pollFixture(int times) {
        auto runner = RunnerImageLoader::loadRunner(VORLANE_RUNNER_FIXTURE_IMAGE_PATH, reader);
        if (!runner) {
            return false;
        }
        bool answered = true;
        for (int poll = 0; poll < times; ++poll) {
            answered = answered && finish(runner->core()->pollItems({})).size() == 2;
        }
        runner->unload();
        return answered;
    }

    RefusingSignatureReader reader;
};

TEST_F(RunnerFixtureImageDeathTest, AbortsOnTheNamedPoll) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ::setenv("VORLANE_FIXTURE_ABORT_ON_POLL", "2", 1);
            (void)pollFixture(1);
            std::fputs("first poll answered\n", stderr);
            (void)pollFixture(1);
        },
        "first poll answered");
    // Short of the named poll, it answers as usual.
    ::setenv("VORLANE_FIXTURE_ABORT_ON_POLL", "1000", 1);
    EXPECT_TRUE(pollFixture(3));
}

TEST_F(RunnerFixtureImageDeathTest, AbortsOncePerCrashFileWritten) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Not named by the process: the death test's child runs this body again in a process of
    // its own and must find the same file.
    const auto file = std::filesystem::path(::testing::TempDir()) / "vorlane-fixture-crash-file";
    std::filesystem::remove(file);
    ::setenv("VORLANE_FIXTURE_CRASH_FILE", file.c_str(), 1);
    EXPECT_TRUE(pollFixture(2)) << "no file, no abort";
    std::ofstream(file) << "crash\n";
    EXPECT_DEATH((void)pollFixture(1), "");
    EXPECT_FALSE(std::filesystem::exists(file)) << "the crash takes its file with it";
    EXPECT_TRUE(pollFixture(1));
}

} // namespace
} // namespace vorlane
