// The runner program runs its loop and leaves cleanly, with nothing of its executor left behind.
#include "VorlaneRunner/RunnerEntry.h"

#include "Platform/Scheduling/Executor.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

TEST(RunnerEntry, TheRunnerProgramLeavesCleanly) {
    char name[] = "VorlaneRunner";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(runRunnerProgram(1, argv), 0);
    EXPECT_EQ(platform::detail::installedMainExecutor(), nullptr);
}

} // namespace
} // namespace vorlane
