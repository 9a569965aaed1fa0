// Watches that tick on notices, on virtual time: nothing is scheduled while no notice comes, a
// burst of notices is one tick, a notice during a tick makes one more after it, a gathering time
// keeps the ticks of an endless burst that far apart while the last notice is still looked at,
// and a watch without notices polls on its period.
#include "Platform/Scheduling/ChangeWatch.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Scheduling/Task.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/ManualNotices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;
using Log = std::vector<std::string>;

using test_support::millisecondsSinceStart;

struct WatchOwner {
    Executor* executor;
    Log* log;
};

void tick(std::shared_ptr<WatchOwner> owner) {
    owner->log->push_back("tick at " + millisecondsSinceStart(*owner->executor));
}

Task<void> slowTick(std::shared_ptr<WatchOwner> owner) {
    owner->log->push_back("slow tick starts at " + millisecondsSinceStart(*owner->executor));
    co_await sleepFor(*owner->executor, 30ms);
    owner->log->push_back("slow tick ends at " + millisecondsSinceStart(*owner->executor));
}

class ChangeWatchTest : public test_support::ExecutorFixture {
protected:
    std::shared_ptr<WatchOwner> owner = std::make_shared<WatchOwner>(WatchOwner{&executor, &log});
    Log log;
    test_support::ManualNotices notices;
};

TEST_F(ChangeWatchTest, AToldWatchSchedulesNothingUntilANoticeAndCoalescesABurst) {
    ChangeWatch watch;
    ASSERT_TRUE(
        watch.start(executor, 100ms, std::weak_ptr<WatchOwner>(owner), notices.source(), &tick));
    EXPECT_TRUE(watch.isRunning());
    EXPECT_FALSE(watch.isPolling());
    EXPECT_EQ(executor.pendingCount(), 0u) << "no timer while nothing changes";
    executor.advanceBy(10s);
    EXPECT_TRUE(log.empty());

    notices.fire();
    notices.fire();
    notices.fire();
    executor.advanceBy(5ms);
    EXPECT_EQ(log, Log{"tick at 10000"});
    EXPECT_EQ(executor.pendingCount(), 0u);

    notices.fire();
    executor.runUntilIdle();
    EXPECT_EQ(log, (Log{"tick at 10000", "tick at 10005"}));
}

TEST_F(ChangeWatchTest, ANoticeDuringATickMakesOneMoreTickAfterIt) {
    ChangeWatch watch;
    ASSERT_TRUE(watch.start(executor, 100ms, std::weak_ptr<WatchOwner>(owner), notices.source(),
                            &slowTick));
    notices.fire();
    executor.advanceBy(10ms);
    notices.fire();
    notices.fire();
    executor.advanceBy(1s);
    EXPECT_EQ(log, (Log{"slow tick starts at 0", "slow tick ends at 30", "slow tick starts at 30",
                        "slow tick ends at 60"}));
    EXPECT_EQ(executor.pendingCount(), 0u);
}

TEST_F(ChangeWatchTest, WithAGatheringTimeANoticeEveryTenMillisecondsTicksAQuarterSecondApart) {
    ChangeWatch watch;
    ASSERT_TRUE(watch.start(executor, 100ms, std::weak_ptr<WatchOwner>(owner), notices.source(),
                            &slowTick, 250ms));
    // One notice alone waits the gathering time.
    notices.fire();
    executor.advanceBy(249ms);
    EXPECT_TRUE(log.empty());
    executor.advanceBy(1s);
    EXPECT_EQ(log, (Log{"slow tick starts at 250", "slow tick ends at 280"}));
    EXPECT_EQ(executor.pendingCount(), 0u);

    // A second of notices without a pause, 101 of them, from 2000 to 3000.
    log.clear();
    executor.advanceTo(ManualExecutor::kStart + 2s);
    for (int i = 0; i <= 100; ++i) {
        notices.fire();
        executor.advanceBy(10ms);
    }
    executor.advanceBy(5s);
    // Each tick a gathering time after the last ended, and the last after the last notice.
    EXPECT_EQ(log,
              (Log{"slow tick starts at 2250", "slow tick ends at 2280", "slow tick starts at 2530",
                   "slow tick ends at 2560", "slow tick starts at 2810", "slow tick ends at 2840",
                   "slow tick starts at 3090", "slow tick ends at 3120"}));
    EXPECT_EQ(executor.pendingCount(), 0u) << "nothing scheduled once the notices stop";
}

TEST_F(ChangeWatchTest, StoppingEndsTheWaitBetweenGatheredTicks) {
    ChangeWatch watch;
    ASSERT_TRUE(watch.start(executor, 100ms, std::weak_ptr<WatchOwner>(owner), notices.source(),
                            &slowTick, 250ms));
    notices.fire();
    executor.advanceBy(260ms);
    notices.fire();
    executor.advanceBy(40ms);
    ASSERT_EQ(log, (Log{"slow tick starts at 250", "slow tick ends at 280"}));
    watch.stop();
    executor.advanceBy(1s);
    EXPECT_EQ(log.size(), 2u) << "no tick after the watch stopped";
    EXPECT_EQ(executor.pendingCount(), 0u);
}

TEST_F(ChangeWatchTest, WithoutNoticesItPollsOnItsPeriod) {
    struct Case {
        const char* name;
        bool give;
        bool refuse;
    };
    for (const auto& row :
         {Case{"no source", false, false}, Case{"a refusing source", true, true}}) {
        SCOPED_TRACE(row.name);
        log.clear();
        notices.refuse = row.refuse;
        ChangeWatch watch;
        const auto start = executor.now();
        ASSERT_TRUE(watch.start(executor, 100ms, std::weak_ptr<WatchOwner>(owner),
                                row.give ? notices.source() : ChangeNotices(), &tick));
        EXPECT_TRUE(watch.isPolling());
        executor.advanceBy(250ms);
        const auto base =
            std::chrono::duration_cast<std::chrono::milliseconds>(start - ManualExecutor::kStart)
                .count();
        EXPECT_EQ(log, (Log{"tick at " + std::to_string(base + 100),
                            "tick at " + std::to_string(base + 200)}));
    }
}

TEST_F(ChangeWatchTest, StoppingEndsTheSubscriptionAndAQueuedTick) {
    ChangeWatch watch;
    ASSERT_TRUE(
        watch.start(executor, 100ms, std::weak_ptr<WatchOwner>(owner), notices.source(), &tick));
    EXPECT_FALSE(
        watch.start(executor, 100ms, std::weak_ptr<WatchOwner>(owner), notices.source(), &tick))
        << "starting twice keeps the first watch";
    EXPECT_EQ(notices.subscriptions, 1);
    notices.fire();
    watch.stop();
    EXPECT_FALSE(watch.isRunning());
    EXPECT_EQ(notices.disposals, 1);
    executor.advanceBy(1s);
    EXPECT_TRUE(log.empty());

    ASSERT_TRUE(
        watch.start(executor, 100ms, std::weak_ptr<WatchOwner>(owner), notices.source(), &tick));
    notices.fire();
    executor.runUntilIdle();
    EXPECT_EQ(log, Log{"tick at 1000"});
}

TEST_F(ChangeWatchTest, ANoticeAfterTheOwnerIsGoneTicksNothing) {
    ChangeWatch watch;
    ASSERT_TRUE(
        watch.start(executor, 100ms, std::weak_ptr<WatchOwner>(owner), notices.source(), &tick));
    owner.reset();
    notices.fire();
    executor.runUntilIdle();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(executor.pendingCount(), 0u);
}

} // namespace
} // namespace vorlane::platform
