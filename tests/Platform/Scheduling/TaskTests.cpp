// Task<T> coroutines on virtual time: eager start, chaining, resumption order, exceptions,
// sleeping and yielding, and frames whose owner or executor goes away while they wait.
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Scheduling/Task.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;

using Log = std::vector<std::string>;

using test_support::millisecondsSinceStart;

// Coroutines are free functions taking their parameters by value.

Task<int> valueAfter(Executor* executor, Duration delay, int value, Log* log) {
    log->push_back("start " + std::to_string(value));
    co_await sleepFor(*executor, delay);
    log->push_back("end " + std::to_string(value) + " at " + millisecondsSinceStart(*executor));
    co_return value;
}

Task<int> immediately(int value) {
    co_return value;
}

Task<int> doubled(Executor* executor, Duration delay, int value, Log* log) {
    const int inner = co_await valueAfter(executor, delay, value, log);
    log->push_back("awaiter resumed at " + millisecondsSinceStart(*executor));
    co_return inner * 2;
}

Task<int> sumOfReadyTasks() {
    Task<int> ready = immediately(20);
    const int first = co_await ready;            // awaited as an lvalue
    const int second = co_await immediately(22); // and as an rvalue
    co_return first + second;
}

Task<void> failing(Executor* executor, bool beforeSuspending, Log* log) {
    if (beforeSuspending) {
        throw std::runtime_error("failed early");
    }
    co_await sleepFor(*executor, 10ms);
    log->push_back("about to fail");
    throw std::runtime_error("failed late");
}

Task<std::string> catching(Executor* executor, bool beforeSuspending, Log* log) {
    try {
        co_await failing(executor, beforeSuspending, log);
    } catch (const std::runtime_error& error) {
        co_return std::string("caught: ") + error.what();
    }
    co_return "nothing caught";
}

Task<void> propagating(Executor* executor, bool beforeSuspending, Log* log) {
    co_await failing(executor, beforeSuspending, log);
    log->push_back("not reached");
}

Task<void> sleeper(Executor* executor, std::string name, std::vector<Duration> sleeps, Log* log) {
    for (const auto delay : sleeps) {
        co_await sleepFor(*executor, delay);
        log->push_back(name + " at " + millisecondsSinceStart(*executor));
    }
}

Task<void> yielder(Executor* executor, Log* log) {
    log->push_back("task before yield");
    co_await yieldNow(*executor);
    log->push_back("task after yield");
}

// Holds `token` in its frame so the test can see when the frame is freed.
Task<int> holding(Executor* executor, std::shared_ptr<int> token, Duration delay, Log* log) {
    co_await sleepFor(*executor, delay);
    log->push_back("holder finished");
    co_return *token;
}

Task<int> awaitingHolder(Executor* executor, std::shared_ptr<int> token, Log* log) {
    const int value = co_await holding(executor, token, 10ms, log);
    log->push_back("parent finished");
    co_return value + 1;
}

Task<int> awaitBoth(Task<int>* shared, Log* log) {
    try {
        co_return co_await *shared;
    } catch (const std::logic_error&) {
        log->push_back("second awaiter refused");
        co_return -1;
    }
}

Task<void> awaitNothing() {
    Task<int> empty;
    co_await empty;
}

class TaskTest : public ::testing::Test {
protected:
    TaskTest() { setMainExecutor(&executor); }
    ~TaskTest() override { setMainExecutor(nullptr); }

    ManualExecutor executor;
    Log log;
};

TEST_F(TaskTest, StartsAtOnceAndRunsUntilItFirstSuspends) {
    Task<int> task = valueAfter(&executor, 10ms, 7, &log);
    EXPECT_EQ(log, Log{"start 7"});
    EXPECT_FALSE(task.isReady());
    EXPECT_THROW(task.result(), std::logic_error);

    executor.advanceBy(9ms);
    EXPECT_FALSE(task.isReady());
    executor.advanceBy(1ms);
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(task.result(), 7);
    EXPECT_EQ(task.get(), 7);
    EXPECT_EQ(log, (Log{"start 7", "end 7 at 10"}));

    Task<int> ready = immediately(3);
    ASSERT_TRUE(ready.isReady());
    EXPECT_EQ(ready.result(), 3);
}

TEST_F(TaskTest, AwaiterResumesThroughPostedWorkNotInsideTheFinishingTask) {
    Task<int> task = doubled(&executor, 10ms, 21, &log);
    // Due at the same instant as the inner task's wake-up, scheduled after it.
    (void)executor.schedule(
        10ms, [this] { log.push_back("other work at " + millisecondsSinceStart(executor)); });

    executor.advanceBy(10ms);
    EXPECT_EQ(log, (Log{"start 21", "end 21 at 10", "other work at 10", "awaiter resumed at 10"}));
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(task.result(), 42);
}

TEST_F(TaskTest, AwaitingAFinishedTaskContinuesAtOnce) {
    Task<int> task = sumOfReadyTasks();
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(task.result(), 42);
    EXPECT_EQ(executor.pendingCount(), 0u);
}

TEST_F(TaskTest, ExceptionsReachTheAwaiterAndTheTopLevelCaller) {
    struct Case {
        const char* name;
        bool beforeSuspending;
        std::string caught;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"thrown before the first suspension", true, "caught: failed early", "failed early"},
        {"thrown after a sleep", false, "caught: failed late", "failed late"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task<std::string> caught = catching(&executor, c.beforeSuspending, &log);
        Task<void> propagated = propagating(&executor, c.beforeSuspending, &log);
        executor.advanceBy(10ms);

        ASSERT_TRUE(caught.isReady());
        EXPECT_EQ(caught.result(), c.caught);
        ASSERT_TRUE(propagated.isReady());
        try {
            propagated.result();
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        // Reading again rethrows again.
        EXPECT_THROW(propagated.get(), std::runtime_error);
    }
    for (const auto& line : log) {
        EXPECT_NE(line, "not reached");
    }
}

TEST_F(TaskTest, TwoTasksInterleaveByVirtualTime) {
    Task<void> a = sleeper(&executor, "a", {30ms, 10ms}, &log);
    Task<void> b = sleeper(&executor, "b", {20ms, 20ms}, &log);

    executor.advanceBy(100ms);
    // At 40 both wake: b went to sleep first (at 20), so it wakes first.
    EXPECT_EQ(log, (Log{"b at 20", "a at 30", "b at 40", "a at 40"}));
    EXPECT_TRUE(a.isReady());
    EXPECT_TRUE(b.isReady());
}

TEST_F(TaskTest, YieldResumesAfterWorkAlreadyPosted) {
    executor.post([this] { log.push_back("posted before"); });
    Task<void> task = yielder(&executor, &log);
    executor.post([this] { log.push_back("posted after"); });

    EXPECT_EQ(log, Log{"task before yield"});
    executor.runUntilIdle();
    EXPECT_EQ(log, (Log{"task before yield", "posted before", "task after yield", "posted after"}));
    EXPECT_TRUE(task.isReady());
    EXPECT_EQ(executor.now(), ManualExecutor::kStart);
}

TEST_F(TaskTest, DetachedTasksRunOnAndFreeThemselves) {
    auto token = std::make_shared<int>(5);
    std::weak_ptr<int> watch = token;
    {
        Task<int> task = holding(&executor, token, 10ms, &log);
        task.detach();
        EXPECT_FALSE(task.isReady());
        EXPECT_THROW(task.result(), std::logic_error);
    }
    {
        // Destroying the Task detaches it just the same.
        Task<int> task = awaitingHolder(&executor, token, &log);
    }
    token.reset();
    EXPECT_FALSE(watch.expired());

    executor.advanceBy(10ms);
    EXPECT_EQ(log, (Log{"holder finished", "holder finished", "parent finished"}));
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(executor.pendingCount(), 0u);
}

TEST_F(TaskTest, MovingKeepsTheFrameAndReplacingDetachesTheOldOne) {
    Task<int> first = valueAfter(&executor, 10ms, 1, &log);
    Task<int> moved = std::move(first);
    EXPECT_THROW(first.result(), std::logic_error); // NOLINT(bugprone-use-after-move)

    moved = valueAfter(&executor, 20ms, 2, &log);
    executor.advanceBy(20ms);
    EXPECT_EQ(log, (Log{"start 1", "start 2", "end 1 at 10", "end 2 at 20"}));
    ASSERT_TRUE(moved.isReady());
    EXPECT_EQ(moved.result(), 2);
}

TEST_F(TaskTest, MisuseFailsInTheAwaitingCoroutine) {
    Task<int> shared = valueAfter(&executor, 10ms, 9, &log);
    Task<int> first = awaitBoth(&shared, &log);
    Task<int> second = awaitBoth(&shared, &log);
    EXPECT_TRUE(second.isReady());
    EXPECT_EQ(second.result(), -1);
    executor.advanceBy(10ms);
    ASSERT_TRUE(first.isReady());
    EXPECT_EQ(first.result(), 9);

    Task<void> empty = awaitNothing();
    ASSERT_TRUE(empty.isReady());
    EXPECT_THROW(empty.result(), std::logic_error);

    setMainExecutor(nullptr);
    Task<int> unresumable = doubled(&executor, 10ms, 1, &log);
    ASSERT_TRUE(unresumable.isReady());
    EXPECT_THROW(unresumable.result(), std::logic_error);
}

// What happens to frames waiting on an executor when the executor, the Task, or both go away.
TEST(TaskTeardown, FramesWaitingOnAVanishingExecutorAreFreed) {
    struct Case {
        const char* name;
        bool chained;      // a parent awaits the sleeping task
        bool taskFirst;    // the Task object is destroyed before the executor
        bool advanceFirst; // the executor runs the sleep out before it goes
        Log expected;
    };
    const std::vector<Case> cases = {
        {"task destroyed, then executor runs it out", false, true, true, {"holder finished"}},
        {"task destroyed, then executor destroyed", false, true, false, {}},
        {"executor destroyed, then task destroyed", false, false, false, {}},
        {"chain: task destroyed, then executor runs it out",
         true,
         true,
         true,
         {"holder finished", "parent finished"}},
        {"chain: task destroyed, then executor destroyed", true, true, false, {}},
        {"chain: executor destroyed, then task destroyed", true, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        auto token = std::make_shared<int>(1);
        std::weak_ptr<int> watch = token;
        auto executor = std::make_unique<ManualExecutor>();
        setMainExecutor(executor.get());
        auto task =
            std::make_unique<Task<int>>(c.chained ? awaitingHolder(executor.get(), token, &log)
                                                  : holding(executor.get(), token, 10ms, &log));
        token.reset();

        if (c.taskFirst) {
            task.reset();
            if (c.advanceFirst) {
                executor->advanceBy(10ms);
            }
            executor.reset();
        } else {
            executor.reset();
            EXPECT_FALSE(task->isReady());
            EXPECT_THROW(task->result(), std::logic_error);
            task.reset();
        }
        EXPECT_EQ(log, c.expected);
        EXPECT_TRUE(watch.expired()) << "the frame was not freed";
    }
}

// A task whose executor went away can never finish; awaiting it must not hang.
Task<int> awaitTask(Task<int>* task) {
    co_return co_await *task;
}

TEST(TaskTeardown, AwaitingATaskThatCanNeverFinishThrows) {
    ManualExecutor main;
    setMainExecutor(&main);
    Log log;
    Task<int> stranded;
    {
        ManualExecutor elsewhere;
        stranded = valueAfter(&elsewhere, 10ms, 1, &log);
    }
    Task<int> awaiting = awaitTask(&stranded);
    ASSERT_TRUE(awaiting.isReady());
    EXPECT_THROW(awaiting.result(), std::logic_error);
    setMainExecutor(nullptr);
}

} // namespace
} // namespace vorlane::platform
