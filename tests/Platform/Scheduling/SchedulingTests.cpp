// Main-thread assertion, virtual-time executor, delayed work, repeating timers and the Qt
// event-loop executor.
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Scheduling/QtExecutor.h"
#include "Platform/Scheduling/Task.h"
#include "tests/Support/QtLoopFixture.h"
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;

// What ran, and the virtual time (since the executor's start) it saw.
struct Ran {
    std::string label;
    Duration at;
    bool operator==(const Ran&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Ran& ran) {
    return out << ran.label << "@"
               << std::chrono::duration_cast<std::chrono::milliseconds>(ran.at).count() << "ms";
}

struct Recorder {
    ManualExecutor& executor;
    std::vector<Ran> log;

    std::function<void()> note(std::string label) {
        return [this, label = std::move(label)] {
            log.push_back({label, executor.now() - ManualExecutor::kStart});
        };
    }
};

// ---------------------------------------------------------------------------------------------
// Main thread

TEST(MainThread, ReplacedHandlerSeesCallsFromOtherThreadsOnly) {
    markMainThread();
    auto seen = std::make_shared<std::vector<std::string>>();
    // Put back on every exit, so a failing check cannot leave a handler behind for other tests.
    struct Restore {
        MainThreadViolationHandler previous;
        ~Restore() { setMainThreadViolationHandler(std::move(previous)); }
    } restore{
        setMainThreadViolationHandler([seen](const char* where) { seen->emplace_back(where); })};

    assertMainThread("on the main thread");
    EXPECT_TRUE(isMainThread());

    bool workerIsMain = true;
    std::thread worker([&workerIsMain] {
        workerIsMain = isMainThread();
        assertMainThread("Store::write");
        markMainThread();
    });
    worker.join();

    EXPECT_FALSE(workerIsMain);
    EXPECT_EQ(seen->size(), 2u);
    EXPECT_EQ(seen->at(0), "Store::write");
    EXPECT_NE(seen->at(1).find("markMainThread"), std::string::npos);
    // The main thread stays the one marked first.
    EXPECT_TRUE(isMainThread());

    // Replacing hands back the handler in force.
    auto ours = setMainThreadViolationHandler(nullptr);
    ASSERT_TRUE(ours);
    ours("handed back");
    EXPECT_EQ(seen->back(), "handed back");
}

TEST(MainThreadDeathTest, DefaultHandlerNamesThePlaceAndAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            markMainThread();
            setMainThreadViolationHandler(nullptr);
            std::thread([] { assertMainThread("Registry::dispose"); }).join();
        },
        "\\[vorlane\\] main-thread violation at Registry::dispose");
}

// ---------------------------------------------------------------------------------------------
// Clocks

TEST(SystemClock, MovesForwardWithTheMachine) {
    SystemClock clock;
    const auto first = clock.now();
    const auto second = clock.now();
    EXPECT_LE(first, second);
    const auto wall = clock.wallNow();
    EXPECT_LE(std::chrono::abs(wall - std::chrono::system_clock::now()), 1min);
}

TEST(ManualExecutor, VirtualTimeMovesOnlyWhenAdvanced) {
    ManualExecutor executor;
    EXPECT_EQ(executor.now(), ManualExecutor::kStart);
    EXPECT_EQ(executor.wallNow(), ManualExecutor::kWallStart);

    executor.runUntilIdle();
    EXPECT_EQ(executor.now(), ManualExecutor::kStart);

    executor.advanceBy(1500ms);
    EXPECT_EQ(executor.now(), ManualExecutor::kStart + 1500ms);
    EXPECT_EQ(executor.wallNow(), ManualExecutor::kWallStart + 1500ms);

    executor.advanceTo(ManualExecutor::kStart + 5s);
    EXPECT_EQ(executor.now(), ManualExecutor::kStart + 5s);

    EXPECT_THROW(executor.advanceTo(ManualExecutor::kStart + 4s), std::invalid_argument);
    EXPECT_THROW(executor.advanceBy(-1ns), std::invalid_argument);
    EXPECT_EQ(executor.now(), ManualExecutor::kStart + 5s);
}

// ---------------------------------------------------------------------------------------------
// Ordering

TEST(ManualExecutor, RunsWorkByDueTimeThenInOrderOfScheduling) {
    ManualExecutor executor;
    Recorder recorder{executor, {}};

    struct Step {
        const char* label;
        std::optional<Duration> delay; // none: posted
    };
    const std::vector<Step> steps = {
        {"a", 30ms},         {"b", std::nullopt}, {"c", 10ms}, {"d", 0ms},
        {"e", std::nullopt}, {"f", 10ms},         {"g", 30ms}, {"h", -5ms},
    };
    for (const auto& step : steps) {
        if (step.delay) {
            (void)executor.schedule(*step.delay, recorder.note(step.label));
        } else {
            executor.post(recorder.note(step.label));
        }
    }
    EXPECT_EQ(executor.pendingCount(), steps.size());
    EXPECT_EQ(executor.nextDueTime(), ManualExecutor::kStart);

    EXPECT_EQ(executor.runUntilIdle(), 4u);
    EXPECT_EQ(recorder.log, (std::vector<Ran>{{"b", 0ms}, {"d", 0ms}, {"e", 0ms}, {"h", 0ms}}));
    EXPECT_EQ(executor.pendingCount(), 4u);
    EXPECT_EQ(executor.nextDueTime(), ManualExecutor::kStart + 10ms);

    recorder.log.clear();
    EXPECT_EQ(executor.advanceBy(10ms), 2u);
    EXPECT_EQ(recorder.log, (std::vector<Ran>{{"c", 10ms}, {"f", 10ms}}));
    EXPECT_EQ(executor.nextDueTime(), ManualExecutor::kStart + 30ms);

    recorder.log.clear();
    EXPECT_EQ(executor.advanceBy(25ms), 2u);
    EXPECT_EQ(recorder.log, (std::vector<Ran>{{"a", 30ms}, {"g", 30ms}}));
    EXPECT_EQ(executor.now(), ManualExecutor::kStart + 35ms);
    EXPECT_EQ(executor.pendingCount(), 0u);
    EXPECT_EQ(executor.nextDueTime(), std::nullopt);
}

TEST(ManualExecutor, WorkAddedByWorkRunsAtItsOwnDueTimeWithinOneAdvance) {
    ManualExecutor executor;
    Recorder recorder{executor, {}};

    (void)executor.schedule(10ms, [&] {
        recorder.note("x")();
        executor.post([&] {
            recorder.note("posted by x")();
            executor.post(recorder.note("posted by posted"));
        });
        (void)executor.schedule(5ms, recorder.note("x+5"));
        (void)executor.schedule(30ms, recorder.note("x+30"));
    });
    (void)executor.schedule(12ms, recorder.note("y"));

    executor.advanceBy(20ms);
    EXPECT_EQ(recorder.log, (std::vector<Ran>{{"x", 10ms},
                                              {"posted by x", 10ms},
                                              {"posted by posted", 10ms},
                                              {"y", 12ms},
                                              {"x+5", 15ms}}));
    EXPECT_EQ(executor.now(), ManualExecutor::kStart + 20ms);
    EXPECT_EQ(executor.nextDueTime(), ManualExecutor::kStart + 40ms);

    recorder.log.clear();
    executor.advanceTo(ManualExecutor::kStart + 40ms);
    EXPECT_EQ(recorder.log, (std::vector<Ran>{{"x+30", 40ms}}));
}

// ---------------------------------------------------------------------------------------------
// Cancellation

TEST(ScheduledWork, CancelStopsWorkThatHasNotStarted) {
    struct Case {
        const char* name;
        // Arranges cancellation around the target, which is due at 10ms.
        std::function<void(ManualExecutor&, ScheduledWork& target, std::function<void()>& onRun)>
            arrange;
        int expectedRuns;
    };
    const std::vector<Case> cases = {
        {"before it is due",
         [](ManualExecutor& executor, ScheduledWork& target, std::function<void()>&) {
             executor.advanceBy(9ms);
             target.cancel();
         },
         0},
        {"twice",
         [](ManualExecutor&, ScheduledWork& target, std::function<void()>&) {
             target.cancel();
             target.cancel();
         },
         0},
        {"after it ran",
         [](ManualExecutor& executor, ScheduledWork& target, std::function<void()>&) {
             executor.advanceBy(10ms);
             target.cancel();
             target.cancel();
         },
         1},
        {"from work at an earlier instant",
         [](ManualExecutor& executor, ScheduledWork& target, std::function<void()>&) {
             (void)executor.schedule(5ms, [&target] { target.cancel(); });
         },
         0},
        {"from work due at the same instant, scheduled after it",
         [](ManualExecutor& executor, ScheduledWork& target, std::function<void()>&) {
             (void)executor.schedule(10ms, [&target] { target.cancel(); });
         },
         1},
        {"from posted work",
         [](ManualExecutor& executor, ScheduledWork& target, std::function<void()>&) {
             executor.post([&target] { target.cancel(); });
         },
         0},
        {"from inside itself",
         [](ManualExecutor&, ScheduledWork& target, std::function<void()>& onRun) {
             onRun = [&target] {
                 EXPECT_FALSE(target.isPending());
                 target.cancel();
             };
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualExecutor executor;
        int runs = 0;
        std::function<void()> onRun;
        ScheduledWork target = executor.schedule(10ms, [&] {
            ++runs;
            if (onRun) {
                onRun();
            }
        });
        EXPECT_TRUE(target.isPending());
        c.arrange(executor, target, onRun);
        executor.advanceBy(50ms);
        EXPECT_EQ(runs, c.expectedRuns);
        EXPECT_FALSE(target.isPending());
        EXPECT_EQ(executor.pendingCount(), 0u);
    }
}

// A thread that outlives the executor it posts to (a stream released after the loop ended)
// hands its work to nobody, and what the work holds is let go at once.
TEST(CrossThreadPost, ReachesTheExecutorWhileItStandsAndDropsWorkOnceItIsGone) {
    auto executor = std::make_unique<ManualExecutor>();
    const CrossThreadPost post = executor->crossThreadPost();
    int ran = 0;
    std::thread([&] { EXPECT_TRUE(post([&ran] { ++ran; })); }).join();
    executor->runUntilIdle();
    EXPECT_EQ(ran, 1);

    executor.reset();
    const auto held = std::make_shared<int>(0);
    bool handed = true;
    std::thread([&] { handed = post([held] { ++*held; }); }).join();
    EXPECT_FALSE(handed);
    EXPECT_EQ(held.use_count(), 1) << "the dropped work still holds what it captured";
    EXPECT_FALSE(CrossThreadPost{}([] {}));
}

TEST(ScheduledWork, CancelReleasesCapturedStateAtOnce) {
    ManualExecutor executor;
    auto captured = std::make_shared<int>(1);
    ScheduledWork work = executor.schedule(1h, [captured] {});
    EXPECT_EQ(captured.use_count(), 2);
    work.cancel();
    EXPECT_EQ(captured.use_count(), 1);
    EXPECT_EQ(executor.pendingCount(), 0u);
    EXPECT_EQ(executor.nextDueTime(), std::nullopt);
}

TEST(ScheduledWork, DroppingTheHandleLeavesTheWorkScheduled) {
    ManualExecutor executor;
    int runs = 0;
    {
        (void)executor.schedule(10ms, [&runs] { ++runs; });
    }
    executor.advanceBy(10ms);
    EXPECT_EQ(runs, 1);
}

TEST(ScheduledWork, MovingTheHandleMovesControl) {
    ManualExecutor executor;
    int runs = 0;
    ScheduledWork first = executor.schedule(10ms, [&runs] { ++runs; });
    ScheduledWork second = std::move(first);
    EXPECT_FALSE(first.isPending()); // NOLINT(bugprone-use-after-move): moved-from is empty
    first.cancel();
    EXPECT_TRUE(second.isPending());
    second.cancel();
    executor.advanceBy(10ms);
    EXPECT_EQ(runs, 0);

    ScheduledWork empty;
    EXPECT_FALSE(empty.isPending());
    empty.cancel();
}

// ---------------------------------------------------------------------------------------------
// Repeating timers

TEST(RepeatingTimer, TicksEveryIntervalFromWhenItStarted) {
    ManualExecutor executor;
    Recorder recorder{executor, {}};
    executor.advanceBy(3ms);
    RepeatingTimer timer = executor.repeating(10ms, recorder.note("tick"));

    executor.advanceBy(32ms);
    EXPECT_EQ(recorder.log, (std::vector<Ran>{{"tick", 13ms}, {"tick", 23ms}, {"tick", 33ms}}));

    // One long advance delivers every tick at its own time.
    recorder.log.clear();
    executor.advanceBy(40ms);
    EXPECT_EQ(recorder.log,
              (std::vector<Ran>{{"tick", 43ms}, {"tick", 53ms}, {"tick", 63ms}, {"tick", 73ms}}));
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(executor.nextDueTime(), ManualExecutor::kStart + 83ms);
}

TEST(RepeatingTimer, StopsWhenCancelledOrDestroyed) {
    struct Case {
        const char* name;
        // Called on each tick with the tick's number (from 1) and the owner of the timer.
        std::function<void(int tick, std::unique_ptr<RepeatingTimer>& owner)> onTick;
        // Called after the first 25ms have passed.
        std::function<void(std::unique_ptr<RepeatingTimer>& owner)> afterwards;
        int expectedTicks;
    };
    const std::vector<Case> cases = {
        {"cancelled from inside its own third tick",
         [](int tick, std::unique_ptr<RepeatingTimer>& owner) {
             if (tick == 3) {
                 owner->cancel();
             }
         },
         nullptr, 3},
        {"owner destroyed inside its own third tick",
         [](int tick, std::unique_ptr<RepeatingTimer>& owner) {
             if (tick == 3) {
                 owner.reset();
             }
         },
         nullptr, 3},
        {"cancelled between ticks", nullptr,
         [](std::unique_ptr<RepeatingTimer>& owner) { owner->cancel(); }, 2},
        {"destroyed between ticks", nullptr,
         [](std::unique_ptr<RepeatingTimer>& owner) { owner.reset(); }, 2},
        {"replaced by assignment between ticks", nullptr,
         [](std::unique_ptr<RepeatingTimer>& owner) { *owner = RepeatingTimer(); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualExecutor executor;
        int ticks = 0;
        auto owner = std::make_unique<RepeatingTimer>();
        *owner = executor.repeating(10ms, [&] {
            ++ticks;
            if (c.onTick) {
                c.onTick(ticks, owner);
            }
        });
        executor.advanceBy(25ms);
        if (c.afterwards) {
            c.afterwards(owner);
            // Nothing of the timer is left waiting to run.
            EXPECT_EQ(executor.pendingCount(), 0u);
            EXPECT_EQ(executor.nextDueTime(), std::nullopt);
        }
        executor.advanceBy(100ms);
        EXPECT_EQ(ticks, c.expectedTicks);
        EXPECT_TRUE(!owner || !owner->isActive());
        EXPECT_EQ(executor.pendingCount(), 0u);
    }
}

TEST(RepeatingTimer, CancelReleasesTheTickAndItsCaptures) {
    ManualExecutor executor;
    auto captured = std::make_shared<int>(0);
    {
        RepeatingTimer timer = executor.repeating(10ms, [captured] { ++*captured; });
        executor.advanceBy(10ms);
        EXPECT_EQ(*captured, 1);
        EXPECT_GE(captured.use_count(), 2);
    }
    EXPECT_EQ(captured.use_count(), 1);
}

// An executor whose work runs whenever the test says, at whatever time the test sets, so that
// late ticks can be shown; the Qt executor behaves like this under load.
class LateExecutor final : public Executor {
public:
    MonotonicInstant clock = ManualExecutor::kStart;
    std::vector<std::pair<MonotonicInstant, std::shared_ptr<detail::WorkSlot>>> queued;

    void post(std::function<void()>) override { FAIL() << "not used"; }
    MonotonicInstant now() const override { return clock; }
    WallInstant wallNow() const override { return {}; }

    // Runs the only queued work at `at` and answers when the work it queued next is due.
    Duration runLateAt(Duration at) {
        EXPECT_EQ(queued.size(), 1u);
        auto slot = std::move(queued.front().second);
        queued.clear();
        clock = ManualExecutor::kStart + at;
        runSlot(*slot);
        EXPECT_EQ(queued.size(), 1u);
        return queued.empty() ? Duration{} : queued.front().first - ManualExecutor::kStart;
    }

protected:
    void enqueue(Duration delay, std::shared_ptr<detail::WorkSlot> slot) override {
        queued.emplace_back(clock + delay, std::move(slot));
    }
};

TEST(RepeatingTimer, LateTicksKeepTheCadenceAndSkipWhatWasMissed) {
    LateExecutor executor;
    int ticks = 0;
    RepeatingTimer timer = executor.repeating(10ms, [&ticks] { ++ticks; });
    ASSERT_EQ(executor.queued.size(), 1u);
    EXPECT_EQ(executor.queued.front().first, ManualExecutor::kStart + 10ms);

    struct Case {
        const char* name;
        Duration runsAt;
        Duration nextDue;
    };
    const std::vector<Case> cases = {
        {"a little late: the next tick stays on the cadence", 13ms, 20ms},
        {"on time", 20ms, 30ms},
        {"almost an interval late", 39ms, 40ms},
        {"more than an interval late: no burst of missed ticks", 55ms, 65ms},
        {"on time again", 65ms, 75ms},
        {"exactly one interval late", 85ms, 95ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(executor.runLateAt(c.runsAt), c.nextDue);
    }
    EXPECT_EQ(ticks, static_cast<int>(cases.size()));
}

// ---------------------------------------------------------------------------------------------
// Bad input and misuse

TEST(Executor, RefusesEmptyWorkAndNonPositiveIntervals) {
    ManualExecutor executor;
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"post of empty work", [&] { executor.post(nullptr); }},
        {"schedule of empty work", [&] { (void)executor.schedule(1ms, nullptr); }},
        {"repeating with empty tick", [&] { (void)executor.repeating(1ms, nullptr); }},
        {"repeating every zero", [&] { (void)executor.repeating(0ms, [] {}); }},
        {"repeating every negative", [&] { (void)executor.repeating(-1ms, [] {}); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_THROW(call(), std::invalid_argument);
    }
    EXPECT_EQ(executor.pendingCount(), 0u);
}

TEST(ManualExecutor, ExceptionFromWorkPropagatesAndLeavesTheRestQueued) {
    ManualExecutor executor;
    std::vector<std::string> log;
    executor.post([&] { log.push_back("first"); });
    executor.post([] { throw std::runtime_error("work failed"); });
    executor.post([&] { log.push_back("third"); });

    EXPECT_THROW(executor.runUntilIdle(), std::runtime_error);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    EXPECT_EQ(executor.pendingCount(), 1u);

    EXPECT_EQ(executor.runUntilIdle(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
}

TEST(ManualExecutor, CannotBeDrivenFromInsideItsOwnWork) {
    ManualExecutor executor;
    bool threw = false;
    executor.post([&] {
        try {
            executor.advanceBy(1ms);
        } catch (const std::logic_error&) {
            threw = true;
        }
    });
    executor.runUntilIdle();
    EXPECT_TRUE(threw);
    EXPECT_EQ(executor.now(), ManualExecutor::kStart);
}

TEST(ManualExecutor, StopsWorkThatKeepsRepostingItselfAtOneInstant) {
    constexpr std::size_t kLimit = 50;
    struct Case {
        const char* name;
        // Returns the timer it starts, if any, to keep it running.
        std::function<RepeatingTimer(ManualExecutor&, int& runs)> arrange;
        Duration advance;
        bool throws;
        int expectedRuns;
    };
    const std::vector<Case> cases = {
        {"work that re-posts itself",
         [](ManualExecutor& executor, int& runs) {
             struct Again {
                 ManualExecutor* executor;
                 int* runs;
                 void operator()() const {
                     ++*runs;
                     executor->post(*this);
                 }
             };
             executor.post(Again{&executor, &runs});
             return RepeatingTimer();
         },
         0ms, true, static_cast<int>(kLimit)},
        {"exactly the limit posted at once",
         [](ManualExecutor& executor, int& runs) {
             for (std::size_t i = 0; i < kLimit; ++i) {
                 executor.post([&runs] { ++runs; });
             }
             return RepeatingTimer();
         },
         0ms, false, static_cast<int>(kLimit)},
        {"a repeating timer over many ticks",
         [](ManualExecutor& executor, int& runs) {
             return executor.repeating(1ms, [&runs] { ++runs; });
         },
         200ms, false, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualExecutor executor(kLimit);
        int runs = 0;
        RepeatingTimer timer = c.arrange(executor, runs);
        if (c.throws) {
            EXPECT_THROW(executor.advanceBy(c.advance), ExecutorRunawayError);
            EXPECT_EQ(executor.pendingCount(), 1u);
        } else {
            EXPECT_NO_THROW(executor.advanceBy(c.advance));
        }
        EXPECT_EQ(runs, c.expectedRuns);
    }
}

// ---------------------------------------------------------------------------------------------
// Lifetime and the main executor

TEST(ManualExecutor, DestroyingItReleasesQueuedWorkAndUninstallsIt) {
    auto captured = std::make_shared<int>(0);
    ScheduledWork handle;
    {
        ManualExecutor executor;
        setMainExecutor(&executor);
        EXPECT_EQ(&mainExecutor(), &executor);
        executor.post([captured] { ++*captured; });
        handle = executor.schedule(1s, [captured] { ++*captured; });
        EXPECT_EQ(captured.use_count(), 3);
    }
    EXPECT_EQ(captured.use_count(), 1);
    EXPECT_EQ(*captured, 0);
    EXPECT_FALSE(handle.isPending());
    handle.cancel();
    EXPECT_THROW(mainExecutor(), std::logic_error);
}

TEST(MainExecutor, IsWhateverWasInstalledLast) {
    setMainExecutor(nullptr);
    EXPECT_THROW(mainExecutor(), std::logic_error);
    ManualExecutor first;
    ManualExecutor second;
    setMainExecutor(&first);
    EXPECT_EQ(&mainExecutor(), &first);
    setMainExecutor(&second);
    EXPECT_EQ(&mainExecutor(), &second);
    setMainExecutor(nullptr);
    EXPECT_THROW(mainExecutor(), std::logic_error);
}

TEST(ManualExecutor, AcceptsPostsFromOtherThreadsInTheirOrder) {
    ManualExecutor executor;
    constexpr int kPerThread = 2000;
    std::vector<int> seen;
    auto poster = [&](int base) {
        for (int i = 0; i < kPerThread; ++i) {
            executor.post([&seen, value = base + i] { seen.push_back(value); });
        }
    };
    std::thread one(poster, 0);
    std::thread two(poster, kPerThread);
    one.join();
    two.join();

    executor.runUntilIdle();
    ASSERT_EQ(seen.size(), 2u * kPerThread);
    int lastOne = -1;
    int lastTwo = kPerThread - 1;
    for (int value : seen) {
        int& last = value < kPerThread ? lastOne : lastTwo;
        EXPECT_EQ(value, last + 1);
        last = value;
    }
}

// ---------------------------------------------------------------------------------------------
// Qt executor: real event loop, waits bounded by a millisecond or so.

class QtExecutorTest : public test_support::QtLoopFixture {};

TEST_F(QtExecutorTest, RunsPostedThenDelayedWorkInOrderAndSkipsCancelled) {
    QtExecutor executor;
    QEventLoop loop;
    std::vector<std::string> log;
    const auto start = executor.now();

    executor.post([&] { log.push_back("posted 1"); });
    ScheduledWork cancelled = executor.schedule(0ms, [&] { log.push_back("cancelled"); });
    (void)executor.schedule(0ms, [&] { log.push_back("zero delay"); });
    executor.post([&] { log.push_back("posted 2"); });
    (void)executor.schedule(1ms, [&] {
        log.push_back("one millisecond");
        loop.quit();
    });
    cancelled.cancel();

    exec(loop);
    EXPECT_EQ(log,
              (std::vector<std::string>{"posted 1", "zero delay", "posted 2", "one millisecond"}));
    EXPECT_GE(executor.now() - start, 1ms);
}

// Coroutine for the test below: awaits a real millisecond through the Qt executor.
Task<int> valueAfterAMillisecond(QtExecutor* executor, int value) {
    co_await sleepFor(*executor, 1ms);
    co_return value;
}

TEST_F(QtExecutorTest, DrivesRepeatingTimersAndTasks) {
    QtExecutor executor;
    setMainExecutor(&executor);
    QEventLoop loop;

    int ticks = 0;
    RepeatingTimer timer;
    timer = executor.repeating(1ms, [&] {
        if (++ticks == 3) {
            timer.cancel();
            // Long enough for a fourth tick to show up if cancelling failed.
            (void)executor.schedule(3ms, [&] { loop.quit(); });
        }
    });
    Task<int> task = valueAfterAMillisecond(&executor, 42);

    exec(loop);
    EXPECT_EQ(ticks, 3);
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(task.result(), 42);
    setMainExecutor(nullptr);
}

// A work item still queued when the executor goes may own a thread that posts until its owner's
// release joins it (a window stream's thread, say): what that thread posts while the executor
// releases its work is dropped, never queued to what is being destroyed, and never runs.
TEST_F(QtExecutorTest, WorkPostedByAThreadWhileQueuedWorkIsReleasedIsDropped) {
    bool ranLate = false;
    {
        QtExecutor executor;
        // Joins a thread that posts once more, and waits for that post to return, before it goes.
        struct PostsOnItsWayOut {
            PostsOnItsWayOut(QtExecutor* e, bool* r) : executor(e), ranLate(r) {}
            PostsOnItsWayOut(const PostsOnItsWayOut&) = delete;
            PostsOnItsWayOut& operator=(const PostsOnItsWayOut&) = delete;
            QtExecutor* executor;
            bool* ranLate;
            ~PostsOnItsWayOut() {
                std::thread poster([this] { executor->post([flag = ranLate] { *flag = true; }); });
                poster.join();
            }
        };
        auto owner = std::make_shared<PostsOnItsWayOut>(&executor, &ranLate);
        executor.post([owner] { (void)owner; });
        owner.reset();
    }
    // Whatever reached Qt's queue for the executor's context would be delivered now.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(ranLate);
}

} // namespace
} // namespace vorlane::platform
