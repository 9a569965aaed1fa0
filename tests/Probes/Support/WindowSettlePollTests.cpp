// Reading a value until it settles, on virtual time: how many waits and reads each answer costs,
// what a failed read or an absent start answers, and that the executor form sleeps its interval.
#include "Probes/Support/WindowSettlePoll.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;

class WindowSettlePollTest : public test_support::ExecutorFixture {
protected:
    // A reader answering the scripted values in turn (none once they run out), logging each read
    // after the waits seen so far, so the interleaving shows.
    std::function<std::optional<int>()> reader(std::vector<std::optional<int>> values) {
        return [this, values = std::move(values)]() -> std::optional<int> {
            log.push_back("read");
            const std::size_t index = reads++;
            return index < values.size() ? values[index] : std::nullopt;
        };
    }
    std::function<platform::Task<void>()> waiter() {
        return [this] {
            log.push_back("wait");
            return pause(&executor);
        };
    }
    static platform::Task<void> pause(platform::ManualExecutor* executor) {
        co_await platform::sleepFor(*executor, 25ms);
    }

    std::optional<int> run(std::optional<int> initial, int maxPolls,
                           std::vector<std::optional<int>> values) {
        return finishOnVirtualTime(
            WindowSettlePoll::poll<int>(initial, maxPolls, reader(std::move(values)), waiter()));
    }
    std::optional<int> finishOnVirtualTime(platform::Task<std::optional<int>> task) {
        for (int step = 0; step < 1000 && !task.isReady(); ++step) {
            executor.advanceBy(5ms);
        }
        if (!task.isReady()) {
            throw std::logic_error("the poll did not finish");
        }
        return task.result();
    }

    std::vector<std::string> log;
    std::size_t reads = 0;
};

TEST_F(WindowSettlePollTest, AnswersAsTheLoopReadsAndStopsAsSoonAsItCan) {
    struct Case {
        const char* name;
        std::optional<int> initial;
        int maxPolls;
        std::vector<std::optional<int>> values;
        std::optional<int> expected;
        std::size_t reads;
    };
    const std::vector<Case> cases = {
        {"settles at once", 5, 20, {5}, 5, 1},
        {"settles after moving", 1, 20, {2, 3, 3, 9}, 3, 3},
        {"keeps changing to its bound", 0, 3, {1, 2, 3, 4}, 3, 3},
        {"first read fails", 7, 20, {std::nullopt, 8}, 7, 1},
        {"a later read fails", 7, 20, {8, std::nullopt, 8}, 8, 2},
        {"no rounds", 4, 0, {1}, 4, 0},
        {"absent start", std::nullopt, 20, {1, 1}, std::nullopt, 0},
        {"one round that changes", 1, 1, {2, 2}, 2, 1},
        {"back to an earlier value is still a change", 1, 4, {2, 1, 2, 2}, 2, 4},
    };
    for (const auto& each : cases) {
        log.clear();
        reads = 0;
        EXPECT_EQ(run(each.initial, each.maxPolls, each.values), each.expected) << each.name;
        EXPECT_EQ(reads, each.reads) << each.name;
        // Every read follows a wait of its own.
        std::vector<std::string> expectedLog;
        for (std::size_t index = 0; index < each.reads; ++index) {
            expectedLog.insert(expectedLog.end(), {"wait", "read"});
        }
        EXPECT_EQ(log, expectedLog) << each.name;
    }
}

TEST_F(WindowSettlePollTest, ChangingOnEveryReadCostsExactlyItsBoundInWaits) {
    const auto start = executor.now();
    auto task = WindowSettlePoll::poll<int>(0, 3, reader({10, 20, 30, 40}), waiter());
    executor.advanceBy(74ms);
    EXPECT_FALSE(task.isReady());
    EXPECT_EQ(reads, 2u);
    executor.advanceBy(1ms);
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(task.result(), 30);
    EXPECT_EQ(executor.now() - start, 75ms);
    EXPECT_EQ(reads, 3u);
}

TEST_F(WindowSettlePollTest, NoRoundsAndAnAbsentStartAnswerWithoutWaiting) {
    auto none = WindowSettlePoll::poll<int>(std::nullopt, 5, reader({1}), waiter());
    auto zero = WindowSettlePoll::poll<int>(9, 0, reader({1}), waiter());
    executor.runUntilIdle();
    ASSERT_TRUE(none.isReady());
    ASSERT_TRUE(zero.isReady());
    EXPECT_EQ(none.result(), std::nullopt);
    EXPECT_EQ(zero.result(), 9);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(executor.nextDueTime(), std::nullopt);
}

TEST_F(WindowSettlePollTest, ANegativeBoundFailsBeforeAnyWaitOrRead) {
    auto task = WindowSettlePoll::poll<int>(1, -1, reader({1}), waiter());
    executor.runUntilIdle();
    ASSERT_TRUE(task.isReady());
    EXPECT_THROW(task.result(), std::invalid_argument);
    EXPECT_TRUE(log.empty());
}

TEST_F(WindowSettlePollTest, TheExecutorFormSleepsItsIntervalBetweenReads) {
    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };
    std::vector<Size> sizes = {{640, 480}, {800, 600}, {800, 600}};
    std::size_t next = 0;
    std::vector<platform::Duration> readAt;
    const auto start = executor.now();
    std::function<std::optional<Size>()> read = [&]() -> std::optional<Size> {
        readAt.push_back(executor.now() - start);
        return sizes.at(next++);
    };
    auto task = WindowSettlePoll::poll<Size>(Size{320, 240}, 20, read, executor, 25ms);
    executor.advanceBy(1s);
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(task.result(), (Size{800, 600}));
    EXPECT_EQ(readAt, (std::vector<platform::Duration>{25ms, 50ms, 75ms}));
}

} // namespace
} // namespace vorlane
