// Task groups on virtual time: children collected in the order they finish, cancelled with the
// task that started them, by cancelAll, or when the group goes away.
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskGroup.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;
using Log = std::vector<std::string>;

using test_support::millisecondsSinceStart;

// A child that sleeps `ms` milliseconds and returns `ms`; negative values fail instead.
Task<int> child(Executor* executor, int ms, Log* log) {
    co_await sleepFor(*executor, std::chrono::milliseconds(ms < 0 ? -ms : ms));
    if (ms < 0) {
        throw std::runtime_error("child " + std::to_string(-ms) + " failed");
    }
    log->push_back("child " + std::to_string(ms) + " done at " + millisecondsSinceStart(*executor));
    co_return ms;
}

// Starts one child per entry and collects them all, noting failures and going on.
Task<std::vector<int>> collectAll(Executor* executor, std::vector<int> children, Log* log) {
    TaskGroup<int> group(*executor);
    for (const int ms : children) {
        group.spawn(&child, executor, ms, log);
    }
    std::vector<int> collected;
    for (;;) {
        std::optional<int> next;
        try {
            next = co_await group.next();
        } catch (const std::runtime_error& error) {
            log->push_back(std::string("collected failure: ") + error.what());
            continue;
        }
        if (!next) {
            break;
        }
        log->push_back("collected " + std::to_string(*next) + " at " +
                       millisecondsSinceStart(*executor));
        collected.push_back(*next);
    }
    co_return collected;
}

// Takes the first child to finish and leaves the rest to the group's end.
Task<int> firstToFinish(Executor* executor, std::vector<int> children, Log* log) {
    TaskGroup<int> group(*executor);
    for (const int ms : children) {
        group.spawn(&child, executor, ms, log);
    }
    const std::optional<int> first = co_await group.next();
    co_return first.value_or(-1);
}

// Cancels the children part way and collects what that leaves.
Task<int> cancelPartWay(Executor* executor, std::vector<int> children, Duration after, Log* log) {
    TaskGroup<int> group(*executor);
    for (const int ms : children) {
        group.spawn(&child, executor, ms, log);
    }
    co_await sleepFor(*executor, after);
    group.cancelAll();
    EXPECT_TRUE(group.isCancelled());
    // A child spawned into a cancelled group never runs its body.
    group.spawn(&child, executor, 1, log);
    int cancelled = 0;
    for (;;) {
        try {
            const std::optional<int> next = co_await group.next();
            if (!next) {
                break;
            }
            log->push_back("collected " + std::to_string(*next));
        } catch (const CancellationError&) {
            ++cancelled;
        }
    }
    co_return cancelled;
}

Task<void> sleepQuietly(Executor* executor, Duration delay, Log* log, std::string name) {
    co_await sleepFor(*executor, delay);
    log->push_back(name);
}

Task<int> countVoidChildren(Executor* executor, Log* log) {
    TaskGroup<void> group(*executor);
    group.spawn(&sleepQuietly, executor, 20ms, log, std::string("b"));
    group.spawn(&sleepQuietly, executor, 10ms, log, std::string("a"));
    EXPECT_EQ(group.pendingCount(), 2u);
    int count = 0;
    for (;;) {
        const bool more = co_await group.next();
        if (!more) {
            break;
        }
        ++count;
    }
    co_return count;
}

class TaskGroupTest : public test_support::ExecutorFixture {
protected:
    Log log;
};

TEST_F(TaskGroupTest, ChildrenAreCollectedInTheOrderTheyFinish) {
    TaskHandle<std::vector<int>> handle =
        spawn(executor, &collectAll, &executor, std::vector<int>{30, 10, 20}, &log);
    executor.advanceBy(100ms);
    ASSERT_TRUE(handle.isFinished());
    EXPECT_EQ(handle.result(), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(log, (Log{"child 10 done at 10", "collected 10 at 10", "child 20 done at 20",
                        "collected 20 at 20", "child 30 done at 30", "collected 30 at 30"}));
}

TEST_F(TaskGroupTest, AFailedChildIsRethrownInItsTurnAndTheOthersGoOn) {
    TaskHandle<std::vector<int>> handle =
        spawn(executor, &collectAll, &executor, std::vector<int>{30, -10, 20}, &log);
    executor.advanceBy(100ms);
    EXPECT_EQ(handle.result(), (std::vector<int>{20, 30}));
    EXPECT_EQ(log, (Log{"collected failure: child 10 failed", "child 20 done at 20",
                        "collected 20 at 20", "child 30 done at 30", "collected 30 at 30"}));
}

TEST_F(TaskGroupTest, AGroupWithoutChildrenHasNothingToGive) {
    TaskHandle<std::vector<int>> handle =
        spawn(executor, &collectAll, &executor, std::vector<int>{}, &log);
    executor.runUntilIdle();
    ASSERT_TRUE(handle.isFinished());
    EXPECT_TRUE(handle.result().empty());
}

TEST_F(TaskGroupTest, VoidChildrenAreCountedAsTheyFinish) {
    TaskHandle<int> handle = spawn(executor, &countVoidChildren, &executor, &log);
    executor.advanceBy(20ms);
    EXPECT_EQ(handle.result(), 2);
    EXPECT_EQ(log, (Log{"a", "b"}));
}

TEST_F(TaskGroupTest, CancellingTheParentCancelsItsChildren) {
    TaskHandle<std::vector<int>> handle =
        spawn(executor, &collectAll, &executor, std::vector<int>{30, 10, 20}, &log);
    executor.advanceBy(15ms);
    handle.cancel();
    executor.runUntilIdle();

    // The children's cancellations reach the parent through next(), where collectAll does not
    // catch them.
    ASSERT_TRUE(handle.isFinished());
    EXPECT_THROW(handle.result(), CancellationError);
    executor.advanceBy(100ms);
    EXPECT_EQ(log, (Log{"child 10 done at 10", "collected 10 at 10"}));
    EXPECT_EQ(executor.pendingCount(), 0u);
}

TEST_F(TaskGroupTest, CancelAllCancelsTheChildrenButNotTheParent) {
    TaskHandle<int> handle = spawn(executor, &cancelPartWay, &executor,
                                   std::vector<int>{30, 10, 20}, Duration(15ms), &log);
    executor.advanceBy(100ms);
    ASSERT_TRUE(handle.isFinished());
    EXPECT_FALSE(handle.isCancelled());
    // The 20 and 30 children, and the one spawned after the cancellation.
    EXPECT_EQ(handle.result(), 3);
    EXPECT_EQ(log, (Log{"child 10 done at 10", "collected 10"}));
}

TEST_F(TaskGroupTest, LeavingTheGroupCancelsTheChildrenStillRunning) {
    TaskHandle<int> handle =
        spawn(executor, &firstToFinish, &executor, std::vector<int>{30, 10, 20}, &log);
    executor.advanceBy(10ms);
    executor.runUntilIdle();
    ASSERT_TRUE(handle.isFinished());
    EXPECT_EQ(handle.result(), 10);
    EXPECT_EQ(executor.pendingCount(), 0u);
    executor.advanceBy(100ms);
    EXPECT_EQ(log, Log{"child 10 done at 10"});
}

TEST_F(TaskGroupTest, AGroupOutsideAnyTaskStandsAlone) {
    // Made by a plain Task (no spawned task around it): nothing cancels it from above.
    Task<std::vector<int>> task = collectAll(&executor, std::vector<int>{20, 10}, &log);
    executor.advanceBy(20ms);
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(task.result(), (std::vector<int>{10, 20}));
}

} // namespace
} // namespace vorlane::platform
