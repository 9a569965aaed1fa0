// Spawned tasks on virtual time: when the body starts, cancellation at sleeps and checks, handles
// awaited from several places, detaching, and failures reaching every awaiter.
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"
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

// Coroutines are free functions taking their parameters by value.

Task<int> logAndReturn(Log* log, std::string name, int value) {
    log->push_back(name + " ran");
    co_return value;
}

Task<int> sleepThenReturn(Executor* executor, Duration delay, int value, Log* log) {
    log->push_back("sleeps");
    try {
        co_await sleepFor(*executor, delay);
    } catch (const CancellationError&) {
        log->push_back("cancelled at " + millisecondsSinceStart(*executor));
        throw;
    }
    log->push_back("woke at " + millisecondsSinceStart(*executor));
    co_return value;
}

// The sleep is in a Task the spawned body calls, which shares the body's cancellation.
Task<int> sleepInHelper(Executor* executor, Duration delay, int value, Log* log) {
    const int inner = co_await sleepThenReturn(executor, delay, value, log);
    log->push_back("after the helper");
    co_return inner;
}

// The helper is made after the body was resumed through the executor, and still shares the
// body's cancellation.
Task<int> pauseThenSleepInHelper(Executor* executor, Duration delay, int value, Log* log) {
    co_await yieldNow(*executor);
    const int inner = co_await sleepThenReturn(executor, delay, value, log);
    log->push_back("after the helper");
    co_return inner;
}

// Long work without sleeps, checking for cancellation between its steps.
Task<int> checkBetweenSteps(Executor* executor, int steps, Log* log) {
    for (int step = 0; step < steps; ++step) {
        co_await checkCancellation();
        log->push_back("step " + std::to_string(step));
        co_await yieldNow(*executor);
    }
    co_return steps;
}

Task<int> failAfter(Executor* executor, Duration delay, std::string message) {
    co_await sleepFor(*executor, delay);
    throw std::runtime_error(message);
}

// Awaits a spawned task through one of its completions and says what it got.
Task<void> report(TaskCompletion<int> completion, std::string name, Log* log) {
    try {
        const int value = co_await completion;
        log->push_back(name + " got " + std::to_string(value));
    } catch (const std::exception& error) {
        log->push_back(name + " caught " + error.what());
    }
}

// Awaits the handle itself.
Task<void> reportHandle(TaskHandle<int>* handle, std::string name, Log* log) {
    try {
        const int value = co_await *handle;
        log->push_back(name + " got " + std::to_string(value));
    } catch (const std::exception& error) {
        log->push_back(name + " caught " + error.what());
    }
}

Task<void> spawnFromInside(Executor* executor, Log* log, TaskHandle<int>* out) {
    *out = spawn(*executor, &logAndReturn, log, std::string("child"), 1);
    log->push_back("spawner goes on");
    co_await yieldNow(*executor);
    log->push_back("spawner after yield");
}

class SpawnTest : public test_support::ExecutorFixture {
protected:
    Log log;
};

TEST_F(SpawnTest, BodyStartsOnTheNextTurnNeverInsideSpawn) {
    executor.post([this] { log.push_back("posted before"); });
    TaskHandle<int> handle = spawn(executor, &logAndReturn, &log, std::string("task"), 7);
    executor.post([this] { log.push_back("posted after"); });

    // The body has no suspension at all, and still has not run.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(handle.isFinished());
    EXPECT_THROW(handle.result(), std::logic_error);

    EXPECT_EQ(executor.runUntilIdle(), 3u);
    EXPECT_EQ(log, (Log{"posted before", "task ran", "posted after"}));
    ASSERT_TRUE(handle.isFinished());
    EXPECT_EQ(handle.result(), 7);
}

TEST_F(SpawnTest, ATaskSpawnedByARunningTaskStartsAfterTheSpawnerSuspends) {
    TaskHandle<int> child;
    Task<void> spawner = spawnFromInside(&executor, &log, &child);
    EXPECT_EQ(log, Log{"spawner goes on"});

    executor.runUntilIdle();
    EXPECT_EQ(log, (Log{"spawner goes on", "child ran", "spawner after yield"}));
    EXPECT_EQ(child.result(), 1);
}

// Spawns at once from inside a running task, which is then cancelled.
Task<void> spawnAtOnceFromInside(Executor* executor, Log* log, TaskHandle<int>* out) {
    *out = spawnAtOnce(&sleepThenReturn, executor, Duration(20ms), 3, log);
    log->push_back("spawner goes on");
    co_await sleepFor(*executor, 1s);
    log->push_back("spawner woke");
}

TEST_F(SpawnTest, SpawnedAtOnceTheBodyRunsToItsFirstSuspensionBeforeSpawnReturns) {
    executor.post([this] { log.push_back("posted before"); });
    TaskHandle<int> finished = spawnAtOnce(&logAndReturn, &log, std::string("task"), 7);
    // No suspension at all: the task has ended, ahead of the work posted before it.
    EXPECT_EQ(log, Log{"task ran"});
    ASSERT_TRUE(finished.isFinished());
    EXPECT_EQ(finished.result(), 7);

    TaskHandle<int> sleeping = spawnAtOnce(&sleepThenReturn, &executor, Duration(30ms), 5, &log);
    EXPECT_EQ(log, (Log{"task ran", "sleeps"}));
    EXPECT_FALSE(sleeping.isFinished());
    executor.advanceBy(30ms);
    EXPECT_EQ(log, (Log{"task ran", "sleeps", "posted before", "woke at 30"}));
    EXPECT_EQ(sleeping.result(), 5);
}

TEST_F(SpawnTest, ATaskSpawnedAtOnceByARunningTaskKeepsACancellationOfItsOwn) {
    TaskHandle<int> child;
    TaskHandle<void> spawner = spawn(executor, &spawnAtOnceFromInside, &executor, &log, &child);
    executor.runUntilIdle();
    EXPECT_EQ(log, (Log{"sleeps", "spawner goes on"}));

    spawner.cancel();
    executor.advanceBy(20ms);
    // The spawner ended at its sleep; the child it started slept on to its end.
    EXPECT_THROW(spawner.result(), CancellationError);
    ASSERT_TRUE(child.isFinished());
    EXPECT_EQ(child.result(), 3);
    EXPECT_EQ(log, (Log{"sleeps", "spawner goes on", "woke at 20"}));
}

TEST_F(SpawnTest, SleepsEndAtTheExactVirtualInstant) {
    TaskHandle<int> handle = spawn(executor, &sleepThenReturn, &executor, 30ms, 5, &log);
    executor.advanceBy(29ms);
    EXPECT_EQ(log, Log{"sleeps"});
    executor.advanceBy(1ms);
    EXPECT_EQ(log, (Log{"sleeps", "woke at 30"}));
    ASSERT_TRUE(handle.isFinished());
    EXPECT_EQ(handle.result(), 5);
    EXPECT_FALSE(handle.isCancelled());
}

TEST_F(SpawnTest, CancellingASleepingTaskEndsItAtOnceWithTheCancellationError) {
    struct Case {
        const char* name;
        Task<int> (*body)(Executor*, Duration, int, Log*);
    };
    const std::vector<Case> cases = {
        {"sleeping in its own body", &sleepThenReturn},
        {"sleeping in a Task it awaits", &sleepInHelper},
        {"sleeping in a Task made after a resumption", &pauseThenSleepInHelper},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        const auto start = executor.now();
        TaskHandle<int> handle = spawn(executor, c.body, &executor, Duration(5s), 1, &log);
        Task<void> awaiting = report(handle.completion(), "awaiter", &log);
        executor.advanceBy(1s);
        const std::string cancelledAt = millisecondsSinceStart(executor);

        handle.cancel();
        EXPECT_TRUE(handle.isCancelled());
        // Nothing runs inside cancel(): the task ends on the executor's next turn.
        EXPECT_FALSE(handle.isFinished());
        executor.runUntilIdle();
        EXPECT_EQ(executor.now(), start + 1s);
        ASSERT_TRUE(handle.isFinished());
        EXPECT_THROW(handle.result(), CancellationError);
        EXPECT_TRUE(handle.isCancelled());
        EXPECT_TRUE(awaiting.isReady());

        // The sleep's timer went with it: nothing is left to run, and no code after the sleep
        // ever runs.
        EXPECT_EQ(executor.pendingCount(), 0u);
        executor.advanceBy(10s);
        EXPECT_EQ(log, (Log{"sleeps", "cancelled at " + cancelledAt,
                            "awaiter caught the task was cancelled"}));
    }
}

TEST_F(SpawnTest, ACancelledTaskSeesItAtItsNextCheck) {
    TaskHandle<int> handle = spawn(executor, &checkBetweenSteps, &executor, 3, &log);
    executor.runUntilIdle();
    EXPECT_EQ(handle.result(), 3);
    EXPECT_EQ(log, (Log{"step 0", "step 1", "step 2"}));
    log.clear();

    handle = spawn(executor, &checkBetweenSteps, &executor, 100, &log);
    // Runs after the start, which takes step 0 and yields, and before step 1.
    executor.post([this, &handle] {
        log.push_back("cancel");
        handle.cancel();
    });
    executor.runUntilIdle();
    ASSERT_TRUE(handle.isFinished());
    EXPECT_THROW(handle.result(), CancellationError);
    EXPECT_EQ(log, (Log{"step 0", "cancel"}));
}

TEST_F(SpawnTest, ATaskCancelledBeforeItStartsNeverRunsItsBody) {
    TaskHandle<int> handle = spawn(executor, &logAndReturn, &log, std::string("task"), 1);
    handle.cancel();
    EXPECT_TRUE(handle.isCancelled());
    executor.runUntilIdle();
    ASSERT_TRUE(handle.isFinished());
    EXPECT_THROW(handle.result(), CancellationError);
    EXPECT_TRUE(log.empty());
}

TEST_F(SpawnTest, CancellingAFinishedTaskDoesNothing) {
    TaskHandle<int> handle = spawn(executor, &sleepThenReturn, &executor, 10ms, 5, &log);
    executor.advanceBy(10ms);
    ASSERT_TRUE(handle.isFinished());

    handle.cancel();
    EXPECT_FALSE(handle.isCancelled());
    EXPECT_EQ(handle.result(), 5);
    Task<void> late = report(handle.completion(), "late awaiter", &log);
    executor.runUntilIdle();
    EXPECT_TRUE(late.isReady());
    EXPECT_EQ(log.back(), "late awaiter got 5");
}

TEST_F(SpawnTest, EveryAwaiterGetsTheValueOrTheFailure) {
    struct Case {
        const char* name;
        bool fails;
        std::string outcome;
    };
    const std::vector<Case> cases = {
        {"value", false, "got 5"},
        {"failure", true, "caught went wrong"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Log bodyLog;
        TaskHandle<int> handle =
            c.fails ? spawn(executor, &failAfter, &executor, 10ms, std::string("went wrong"))
                    : spawn(executor, &sleepThenReturn, &executor, 10ms, 5, &bodyLog);
        // Three awaiters: two through copies of the completion, one through the handle.
        TaskCompletion<int> completion = handle.completion();
        Task<void> first = report(completion, "first", &log);
        Task<void> second = report(completion, "second", &log);
        Task<void> third = reportHandle(&handle, "third", &log);
        executor.advanceBy(5ms);
        EXPECT_FALSE(first.isReady());

        executor.advanceBy(5ms);
        const std::string outcome = c.outcome;
        EXPECT_EQ(log, (Log{"first " + outcome, "second " + outcome, "third " + outcome}));
        // And one that comes after the end.
        Task<void> fourth = report(completion, "fourth", &log);
        EXPECT_TRUE(fourth.isReady());
        EXPECT_EQ(log.back(), "fourth " + outcome);
        if (c.fails) {
            EXPECT_THROW(handle.result(), std::runtime_error);
        } else {
            EXPECT_EQ(handle.result(), 5);
        }
    }
}

TEST_F(SpawnTest, ACallableThatThrowsInsteadOfReturningATaskFailsTheTask) {
    TaskHandle<int> handle =
        spawn(executor, []() -> Task<int> { throw std::runtime_error("no task today"); });
    Task<void> awaiting = report(handle.completion(), "awaiter", &log);
    executor.runUntilIdle();
    ASSERT_TRUE(handle.isFinished());
    EXPECT_THROW(handle.result(), std::runtime_error);
    EXPECT_EQ(log, Log{"awaiter caught no task today"});
}

// Holds `token` in its frame so the test can see when the frame is freed.
Task<int> holdWhileSleeping(Executor* executor, std::shared_ptr<int> token, Log* log) {
    co_await sleepFor(*executor, 10ms);
    log->push_back("finished holding " + std::to_string(*token));
    co_return *token;
}

// A spawned task's frame, with its parameters, goes as soon as the task ends, whether or not a
// handle is still held.
TEST_F(SpawnTest, DetachingLetsTheTaskRunOnWhileDroppingTheHandleCancelsIt) {
    enum class Owner { Kept, Detached, Dropped };
    struct Case {
        const char* name;
        Owner owner;
        Log expected;
    };
    const std::vector<Case> cases = {
        {"handle kept", Owner::Kept, {"finished holding 3"}},
        {"detached", Owner::Detached, {"finished holding 3"}},
        {"handle dropped", Owner::Dropped, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto token = std::make_shared<int>(3);
        const std::weak_ptr<int> watch = token;
        TaskHandle<int> kept;
        {
            TaskHandle<int> handle =
                spawn(executor, &holdWhileSleeping, &executor, std::move(token), &log);
            executor.runUntilIdle();
            if (c.owner == Owner::Detached) {
                handle.detach();
                EXPECT_FALSE(handle.isValid());
                EXPECT_FALSE(handle.isCancelled());
            } else if (c.owner == Owner::Kept) {
                kept = std::move(handle);
            }
        }
        EXPECT_FALSE(watch.expired());
        executor.advanceBy(10ms);
        EXPECT_EQ(log, c.expected);
        EXPECT_TRUE(watch.expired()) << "the frame was not freed";
        EXPECT_EQ(executor.pendingCount(), 0u);
        if (c.owner == Owner::Kept) {
            EXPECT_EQ(kept.result(), 3);
        }
    }
}

TEST_F(SpawnTest, ReplacingAHandleCancelsTheTaskItHeld) {
    TaskHandle<int> handle = spawn(executor, &sleepThenReturn, &executor, 10ms, 1, &log);
    executor.runUntilIdle();
    handle = spawn(executor, &logAndReturn, &log, std::string("replacement"), 2);
    executor.advanceBy(10ms);
    // The replacement was spawned before the old task was let go of.
    EXPECT_EQ(log, (Log{"sleeps", "replacement ran", "cancelled at 0"}));
    EXPECT_EQ(handle.result(), 2);
}

TEST_F(SpawnTest, EmptyHandlesRefuseToBeAwaitedOrRead) {
    TaskHandle<int> empty;
    EXPECT_FALSE(empty.isValid());
    EXPECT_FALSE(empty.isFinished());
    EXPECT_FALSE(empty.isCancelled());
    empty.cancel();
    EXPECT_THROW(empty.result(), std::logic_error);

    Task<void> awaiting = report(empty.completion(), "awaiter", &log);
    ASSERT_TRUE(awaiting.isReady());
    EXPECT_EQ(log, Log{"awaiter caught co_await on an empty TaskHandle or TaskCompletion"});
}

// The executor a task was spawned on goes away before or while the task runs: the task can
// never finish, its frames are freed, and awaiters on a live executor learn it.
TEST(SpawnTeardown, TasksOfAVanishingExecutorAreFreedAndTheirAwaitersTold) {
    struct Case {
        const char* name;
        bool startFirst;
    };
    for (const Case c : {Case{"before the start", false}, Case{"while sleeping", true}}) {
        SCOPED_TRACE(c.name);
        ManualExecutor main;
        setMainExecutor(&main);
        Log log;
        auto token = std::make_shared<int>(1);
        const std::weak_ptr<int> watch = token;
        TaskHandle<int> handle;
        Task<void> awaiting;
        {
            ManualExecutor elsewhere;
            handle = spawn(elsewhere, &holdWhileSleeping, &elsewhere, std::move(token), &log);
            awaiting = report(handle.completion(), "awaiter", &log);
            if (c.startFirst) {
                elsewhere.runUntilIdle();
            }
        }
        EXPECT_TRUE(watch.expired()) << "the frame was not freed";
        ASSERT_TRUE(handle.isFinished());
        EXPECT_THROW(handle.result(), std::logic_error);
        main.runUntilIdle();
        EXPECT_EQ(log, Log{"awaiter caught the spawned task was abandoned and can never finish"});
        setMainExecutor(nullptr);
    }
}

} // namespace
} // namespace vorlane::platform
