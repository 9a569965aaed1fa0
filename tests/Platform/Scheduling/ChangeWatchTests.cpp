// Watches that tick on notices, on virtual time: nothing is scheduled while no notice comes, a
// burst of notices is one tick, a notice during a tick makes one more after it, and a watch
// without notices polls on its period.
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
