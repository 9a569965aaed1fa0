// The bar program runs its loop and leaves cleanly, with nothing of its executor left behind.
#include "Vorlane/Shell/ProgramEntry.h"

#include "Platform/Scheduling/Executor.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

TEST(ProgramEntry, TheBarProgramLeavesCleanly) {
    char name[] = "Vorlane";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(runBarProgram(1, argv), 0);
    EXPECT_EQ(platform::detail::installedMainExecutor(), nullptr);
}

} // namespace
} // namespace vorlane
