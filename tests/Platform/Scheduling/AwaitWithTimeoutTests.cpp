// The time-limited wait on virtual time: the operation's value when it ends first, nothing at
// the limit when it does not, the loser cancelled, and an operation deaf to cancellation left
// behind without holding the wait past its limit.
#include "Platform/Scheduling/AwaitWithTimeout.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "tests/Support/CancelWhileWaiting.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;
using Log = std::vector<std::string>;
using test_support::millisecondsSinceStart;

// A load wait's shape: true, false or nothing, after `delay`.
Task<std::optional<bool>> answerAfter(Executor* executor, Duration delay,
                                      std::optional<bool> answer, Log* log) {
    co_await sleepFor(*executor, delay);
    log->push_back("operation ended at " + millisecondsSinceStart(*executor));
    co_return answer;
}

// Opened by the test alone; a waiter sees no cancellation, as an engine callback would not.
class DeafGate {
public:
    void open() {
        if (auto waiter = std::exchange(waiter_, nullptr)) {
            detail::resumeThroughMainExecutor(std::move(waiter));
        }
    }

    class Awaiter {
    public:
        explicit Awaiter(DeafGate& gate) : gate_(&gate) {}
        bool await_ready() const noexcept { return false; }
        template <class P> void await_suspend(std::coroutine_handle<P> handle) {
            gate_->waiter_ =
                std::make_shared<detail::Resumption>(handle, detail::taskPromiseOf(handle));
        }
        void await_resume() const noexcept {}

    private:
        DeafGate* gate_;
    };
    Awaiter wait() { return Awaiter(*this); }

private:
    std::shared_ptr<detail::Resumption> waiter_;
};

Task<std::optional<bool>> answerWhenOpened(std::shared_ptr<DeafGate> gate, Log* log) {
    co_await gate->wait();
    log->push_back("deaf operation ended");
    co_return true;
}

Task<std::optional<bool>> failAfter(Executor* executor, Duration delay) {
    co_await sleepFor(*executor, delay);
    throw std::runtime_error("the page went away");
}

// The wait as a leg makes it, noting when it ended and what it gave.
Task<std::optional<std::optional<bool>>> boundedWait(Executor* executor, Duration limit,
                                                     std::function<Task<std::optional<bool>>()> op,
                                                     Log* log) {
    std::optional<std::optional<bool>> result =
        co_await awaitWithTimeout<std::optional<bool>>(*executor, limit, std::move(op));
    log->push_back("wait ended at " + millisecondsSinceStart(*executor));
    co_return result;
}

std::string describe(const std::optional<std::optional<bool>>& result) {
    if (!result) {
        return "timed out";
    }
    if (!*result) {
        return "operation gave nothing";
    }
    return **result ? "operation gave true" : "operation gave false";
}

class AwaitWithTimeoutTest : public test_support::ExecutorFixture {
protected:
    Log log;
};

TEST_F(AwaitWithTimeoutTest, TheFirstToEndDecidesTheResultAndTheTime) {
    struct Case {
        Duration operation;
        std::optional<bool> answer;
        std::string result;
        Log log;
    };
    const std::vector<Case> cases = {
        {1s, true, "operation gave true", {"operation ended at 1000", "wait ended at 1000"}},
        {2s, false, "operation gave false", {"operation ended at 2000", "wait ended at 2000"}},
        // The operation's own nothing is not the limit's.
        {0s, std::nullopt, "operation gave nothing", {"operation ended at 0", "wait ended at 0"}},
        // The cancelled operation never gets to its end, however long the executor runs.
        {5s, true, "timed out", {"wait ended at 3000"}},
    };
    for (const Case& item : cases) {
        ManualExecutor local;
        setMainExecutor(&local);
        Log caseLog;
        auto op = [&local, item, &caseLog] {
            return answerAfter(&local, item.operation, item.answer, &caseLog);
        };
        TaskHandle<std::optional<std::optional<bool>>> handle =
            spawn(local, &boundedWait, &local, Duration(3s),
                  std::function<Task<std::optional<bool>>()>(op), &caseLog);
        local.advanceBy(10s);
        ASSERT_TRUE(handle.isFinished());
        EXPECT_EQ(describe(handle.result()), item.result);
        EXPECT_EQ(caseLog, item.log);
        // Neither the timer nor the operation is left waiting once the wait ended.
        local.runUntilIdle();
        EXPECT_FALSE(local.nextDueTime().has_value());
        setMainExecutor(&executor);
    }
}

TEST_F(AwaitWithTimeoutTest, AnOperationDeafToCancellationDoesNotHoldTheWaitPastItsLimit) {
    auto gate = std::make_shared<DeafGate>();
    auto op = [gate, this] { return answerWhenOpened(gate, &log); };
    TaskHandle<std::optional<std::optional<bool>>> handle =
        spawn(executor, &boundedWait, &executor, Duration(3s),
              std::function<Task<std::optional<bool>>()>(op), &log);
    executor.advanceBy(2999ms);
    EXPECT_FALSE(handle.isFinished());
    executor.advanceBy(1ms);
    ASSERT_TRUE(handle.isFinished());
    EXPECT_EQ(describe(handle.result()), "timed out");
    // Left behind, it still ends on its own without troubling the wait that gave up on it.
    gate->open();
    executor.runUntilIdle();
    EXPECT_EQ(log, (Log{"wait ended at 3000", "deaf operation ended"}));
}

TEST_F(AwaitWithTimeoutTest, AFailureBeforeTheLimitReachesTheCaller) {
    auto op = [this] { return failAfter(&executor, 1s); };
    TaskHandle<std::optional<std::optional<bool>>> handle =
        spawn(executor, &boundedWait, &executor, Duration(3s),
              std::function<Task<std::optional<bool>>()>(op), &log);
    executor.advanceBy(5s);
    ASSERT_TRUE(handle.isFinished());
    EXPECT_THROW((void)handle.result(), std::runtime_error);
    EXPECT_TRUE(log.empty());
}

TEST_F(AwaitWithTimeoutTest, ACancelledCallerEndsCancelledAndTakesTheOperationWithIt) {
    auto op = [this] { return answerAfter(&executor, 2s, true, &log); };
    TaskHandle<std::optional<std::optional<bool>>> handle =
        spawn(executor, &boundedWait, &executor, Duration(3s),
              std::function<Task<std::optional<bool>>()>(op), &log);
    test_support::cancelWhileWaiting(executor, handle);
    EXPECT_THROW((void)handle.result(), CancellationError);
    executor.advanceBy(10s);
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace vorlane::platform
