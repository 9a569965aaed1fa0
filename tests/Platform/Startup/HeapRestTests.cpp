// The heap's rest: one release a quiet time after the main loop's last turn, none while the loop
// keeps turning, and no timer at all while nothing turns it.
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Startup/HeapRest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;

class HeapRestTest : public ::testing::Test {
protected:
    // Runs what is due within `span` as the real loop would: each wake-up is a turn.
    void run(Duration span) {
        const auto end = executor.now() + span;
        while (executor.nextDueTime() && *executor.nextDueTime() <= end) {
            executor.advanceTo(*executor.nextDueTime());
            // The loop turns again once it ran what woke it, before it waits.
            rest->turned();
        }
        executor.advanceTo(end);
    }

    ManualExecutor executor;
    int releases = 0;
    std::shared_ptr<HeapRest> rest = HeapRest::make(
        executor, [this] { ++releases; }, 10s);
};

TEST_F(HeapRestTest, AnIdleLoopSchedulesNothing) {
    EXPECT_FALSE(executor.nextDueTime());
    run(1h);
    EXPECT_EQ(releases, 0);
}

TEST_F(HeapRestTest, ABurstIsReleasedOnceAQuietTimeAfterItsLastTurn) {
    // A burst: a turn every second for a minute.
    for (int second = 0; second < 60; ++second) {
        rest->turned();
        run(1s);
    }
    EXPECT_EQ(releases, 0) << "not while the loop keeps turning";
    // The last turn was a second ago; the rest due next finds only its own turn.
    run(9s);
    EXPECT_EQ(releases, 0);
    run(1s);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(executor.nextDueTime()) << "the release is the rest's last turn";
    run(1h);
    EXPECT_EQ(releases, 1);

    // One lone turn later: one more release, a quiet time after it.
    rest->turned();
    EXPECT_EQ(executor.nextDueTime(), executor.now() + 10s);
    run(10s);
    EXPECT_EQ(releases, 2);
    EXPECT_FALSE(executor.nextDueTime());
}

TEST_F(HeapRestTest, ARestOutlivingItsOwnerDoesNothing) {
    rest->turned();
    rest.reset();
    executor.advanceBy(1min);
    executor.runUntilIdle();
    EXPECT_EQ(releases, 0);
}

} // namespace
} // namespace vorlane::platform
