// Loops tied to an owner's life, on virtual time: they tick every period, end within a period
// of the owner going, keep one loop when started twice, and stop with their PollLoop.
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Scheduling/PollLoop.h"
#include "Platform/Scheduling/Task.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;
using Log = std::vector<std::string>;

using test_support::millisecondsSinceStart;

// What the loop polls; the log outlives it.
struct PolledOwner {
    Executor* executor;
    Log* log;
    std::string name;
    int failuresLeft = 0;
};

void pollTick(std::shared_ptr<PolledOwner> owner) {
    owner->log->push_back(owner->name + " tick at " + millisecondsSinceStart(*owner->executor));
    if (owner->failuresLeft > 0) {
        --owner->failuresLeft;
        throw std::runtime_error("the poll failed");
    }
}

// A tick that takes time.
Task<void> slowPollTick(std::shared_ptr<PolledOwner> owner) {
    owner->log->push_back("slow tick starts at " + millisecondsSinceStart(*owner->executor));
    co_await sleepFor(*owner->executor, 30ms);
    owner->log->push_back("slow tick ends at " + millisecondsSinceStart(*owner->executor));
}

class PollLoopTest : public test_support::ExecutorFixture {
protected:
    std::shared_ptr<PolledOwner> makeOwner(std::string name) {
        return std::make_shared<PolledOwner>(PolledOwner{&executor, &log, std::move(name)});
    }

    Log log;
};

TEST_F(PollLoopTest, StopsWithinOnePeriodOnceItsOwnerIsReleased) {
    auto owner = makeOwner("owner");
    const std::weak_ptr<PolledOwner> watch = owner;
    PollLoop loop;
    ASSERT_TRUE(loop.start(executor, 100ms, std::weak_ptr<PolledOwner>(owner), &pollTick));
    EXPECT_TRUE(loop.isRunning());

    executor.advanceBy(250ms);
    EXPECT_EQ(log, (Log{"owner tick at 100", "owner tick at 200"}));

    // Held weakly: releasing the owner frees it at once, while the loop sleeps.
    owner.reset();
    EXPECT_TRUE(watch.expired());
    executor.advanceBy(50ms);
    EXPECT_FALSE(loop.isRunning());
    EXPECT_EQ(executor.pendingCount(), 0u);
    executor.advanceBy(1s);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(PollLoopTest, StartingTwiceKeepsOneLoop) {
    auto owner = makeOwner("first");
    auto other = makeOwner("second");
    PollLoop loop;
    ASSERT_TRUE(loop.start(executor, 100ms, std::weak_ptr<PolledOwner>(owner), &pollTick));
    EXPECT_FALSE(loop.start(executor, 100ms, std::weak_ptr<PolledOwner>(owner), &pollTick));
    EXPECT_FALSE(loop.start(executor, 30ms, std::weak_ptr<PolledOwner>(other), &pollTick));

    executor.advanceBy(200ms);
    EXPECT_EQ(log, (Log{"first tick at 100", "first tick at 200"}));
}

TEST_F(PollLoopTest, ATickThatTakesTimeHoldsItsOwnerAndTheLoopWaitsForIt) {
    auto owner = makeOwner("owner");
    const std::weak_ptr<PolledOwner> watch = owner;
    PollLoop loop;
    ASSERT_TRUE(loop.start(executor, 100ms, std::weak_ptr<PolledOwner>(owner), &slowPollTick));

    executor.advanceBy(110ms);
    owner.reset();
    // The running tick holds the owner to its end, then the loop lets go.
    EXPECT_FALSE(watch.expired());
    executor.advanceBy(20ms);
    EXPECT_TRUE(watch.expired());

    // The next wake-up, a period after the tick ended, finds the owner gone.
    executor.advanceBy(100ms);
    EXPECT_FALSE(loop.isRunning());
    EXPECT_EQ(log, (Log{"slow tick starts at 100", "slow tick ends at 130"}));
    EXPECT_EQ(executor.pendingCount(), 0u);
}

TEST_F(PollLoopTest, StopEndsTheLoopAndALaterStartMakesANewOne) {
    auto owner = makeOwner("owner");
    PollLoop loop;
    ASSERT_TRUE(loop.start(executor, 100ms, std::weak_ptr<PolledOwner>(owner), &pollTick));
    executor.advanceBy(150ms);
    loop.stop();
    EXPECT_FALSE(loop.isRunning());
    executor.advanceBy(150ms);
    EXPECT_EQ(log, Log{"owner tick at 100"});
    EXPECT_EQ(executor.pendingCount(), 0u);

    owner->name = "again";
    ASSERT_TRUE(loop.start(executor, 100ms, std::weak_ptr<PolledOwner>(owner), &pollTick));
    executor.advanceBy(100ms);
    EXPECT_EQ(log, (Log{"owner tick at 100", "again tick at 400"}));
}

TEST_F(PollLoopTest, DestroyingThePollLoopStopsIt) {
    auto owner = makeOwner("owner");
    {
        PollLoop loop;
        ASSERT_TRUE(loop.start(executor, 100ms, std::weak_ptr<PolledOwner>(owner), &pollTick));
        executor.advanceBy(100ms);
    }
    executor.advanceBy(1s);
    EXPECT_EQ(log, Log{"owner tick at 100"});
    EXPECT_EQ(executor.pendingCount(), 0u);
}

TEST_F(PollLoopTest, AFailingTickIsReportedAndTheLoopGoesOn) {
    auto owner = makeOwner("owner");
    owner->failuresLeft = 1;
    PollLoop loop;
    ASSERT_TRUE(loop.start(executor, 100ms, std::weak_ptr<PolledOwner>(owner), &pollTick));
    testing::internal::CaptureStderr();
    executor.advanceBy(200ms);
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("a loop tick ended with an exception: the poll failed"),
              std::string::npos)
        << reported;
    EXPECT_EQ(log, (Log{"owner tick at 100", "owner tick at 200"}));
    EXPECT_TRUE(loop.isRunning());
}

TEST_F(PollLoopTest, RefusesAPeriodThatIsNotPositive) {
    auto owner = makeOwner("owner");
    PollLoop loop;
    EXPECT_THROW((void)loop.start(executor, 0ms, std::weak_ptr<PolledOwner>(owner), &pollTick),
                 std::invalid_argument);
    EXPECT_FALSE(loop.isRunning());
}

} // namespace
} // namespace vorlane::platform
