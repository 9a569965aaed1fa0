// The runner supervisor: transports per extension, calls raced against their time-outs, and the
// failures it charges to the quarantine ledger.
#include "Engine/Trust/InMemoryQuarantineStore.h"
#include "Hosting/RunnerLink/RunnerSupervisor.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// A transport whose polls wait until the test releases them, answering one item per release.
class GatedTransport final : public RunnerTransport {
public:
    platform::Task<std::vector<WireSourceItem>> pollItems(std::vector<OrderedItem>) override {
        ++polls;
        co_await gate.elapsed();
        co_return std::vector<WireSourceItem>(1);
    }
    platform::Task<CapabilityInvocationResult> invoke(CapabilityInvocation) override {
        co_return CapabilityInvocationResult::absent();
    }
    SupervisedTimeout gate;
    int polls = 0;
};

class CountingFactory final : public RunnerTransportFactory {
public:
    std::shared_ptr<RunnerTransport> makeTransport(const std::string& id) override {
        made.push_back(id);
        if (!makes) {
            return nullptr;
        }
        last = std::make_shared<GatedTransport>();
        all.push_back(last);
        return last;
    }
    std::vector<std::shared_ptr<GatedTransport>> all;
    std::vector<std::string> made;
    bool makes = true;
    std::shared_ptr<GatedTransport> last;
};

class RunnerSupervisorTest : public test_support::ExecutorFixture {
protected:
    std::shared_ptr<InMemoryQuarantineStore> store = std::make_shared<InMemoryQuarantineStore>();
    std::shared_ptr<QuarantineLedger> ledger = std::make_shared<QuarantineLedger>(3, store);
    std::shared_ptr<CountingFactory> factory = std::make_shared<CountingFactory>();
    RunnerSupervisor supervisor{ledger, factory};

    // Lets every poll still waiting end, so no call is left parked when the test ends.
    void TearDown() override {
        for (const auto& transport : factory->all) {
            transport->gate.fire();
        }
        executor.runUntilIdle();
        ExecutorFixture::TearDown();
    }

    platform::Task<std::vector<WireSourceItem>> poll(std::shared_ptr<SupervisedTimeout> timeout) {
        return supervisor.call<std::vector<WireSourceItem>>(
            "ext", std::move(timeout),
            [](std::shared_ptr<RunnerTransport> transport) { return transport->pollItems({}); });
    }

    std::int64_t crashes() const {
        const auto record = store->record("ext");
        return record ? record->crashes : 0;
    }
};

TEST_F(RunnerSupervisorTest, AQuarantinedExtensionTimesOutAtOnceWithoutAskingTheFactory) {
    ledger->quarantine("ext");
    auto call = poll(std::make_shared<SupervisedTimeout>());
    executor.runUntilIdle();
    ASSERT_TRUE(call.isReady());
    EXPECT_THROW(call.result(), SupervisedCallError);
    EXPECT_TRUE(factory->made.empty());
}

TEST_F(RunnerSupervisorTest, AFactoryThatMakesNothingFailsTheCallWithoutChargingIt) {
    factory->makes = false;
    auto call = poll(std::make_shared<SupervisedTimeout>());
    executor.runUntilIdle();
    EXPECT_THROW(call.result(), SupervisedCallError);
    EXPECT_EQ(crashes(), 0);
    EXPECT_EQ(factory->made.size(), 1u);
}

TEST_F(RunnerSupervisorTest, ABodyThatAnswersFirstWinsAndALaterFireChangesNothing) {
    auto timeout = std::make_shared<SupervisedTimeout>();
    auto call = poll(timeout);
    executor.runUntilIdle();
    ASSERT_FALSE(call.isReady());
    factory->last->gate.fire();
    executor.runUntilIdle();
    ASSERT_TRUE(call.isReady());
    EXPECT_EQ(call.result().size(), 1u);
    // The winning call withdrew from its time-out: nothing stays parked there.
    EXPECT_EQ(timeout->parkedCount(), 0u);
    timeout->fire();
    executor.runUntilIdle();
    EXPECT_EQ(crashes(), 0);
    EXPECT_TRUE(supervisor.hasLiveTransport("ext"));
}

TEST_F(RunnerSupervisorTest, ATimeOutWhileTheRunnerIsSilentChargesOneFailureAndStartsOverNextTime) {
    auto timeout = std::make_shared<SupervisedTimeout>();
    auto call = poll(timeout);
    executor.runUntilIdle();
    timeout->fire();
    executor.runUntilIdle();
    ASSERT_TRUE(call.isReady());
    EXPECT_THROW(call.result(), SupervisedCallError);
    EXPECT_EQ(crashes(), 1);
    EXPECT_FALSE(supervisor.hasLiveTransport("ext"));
    // The late answer of the dropped transport is dropped too.
    factory->last->gate.fire();
    executor.runUntilIdle();
    EXPECT_EQ(crashes(), 1);
    (void)supervisor.transport("ext");
    EXPECT_EQ(factory->made.size(), 2u);
}

TEST_F(RunnerSupervisorTest, ATimeOutFiredBeforeTheCallEndsItUnlessTheBodyAnswersFirst) {
    auto timeout = std::make_shared<SupervisedTimeout>();
    timeout->fire();
    auto call = poll(timeout);
    executor.runUntilIdle();
    EXPECT_THROW(call.result(), SupervisedCallError);
    EXPECT_EQ(crashes(), 1);
}

TEST_F(RunnerSupervisorTest, TimeOutsPastTheBudgetQuarantineAndThenNoRunnerIsStarted) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        auto timeout = std::make_shared<SupervisedTimeout>();
        auto call = poll(timeout);
        executor.runUntilIdle();
        timeout->fire();
        executor.runUntilIdle();
        EXPECT_THROW(call.result(), SupervisedCallError);
    }
    EXPECT_TRUE(ledger->isQuarantined("ext"));
    EXPECT_EQ(factory->made.size(), 4u);
    EXPECT_EQ(supervisor.transport("ext"), nullptr);
    auto call = poll(std::make_shared<SupervisedTimeout>());
    executor.runUntilIdle();
    EXPECT_THROW(call.result(), SupervisedCallError);
    EXPECT_EQ(factory->made.size(), 4u);
}

TEST_F(RunnerSupervisorTest, ADeathIsChargedEvenWithoutATransportAndDropsTheOneInUse) {
    supervisor.runnerDied("other");
    EXPECT_EQ(store->record("other")->crashes, 1);
    ASSERT_NE(supervisor.transport("ext"), nullptr);
    supervisor.runnerDied("ext");
    EXPECT_FALSE(supervisor.hasLiveTransport("ext"));
    EXPECT_EQ(crashes(), 1);
    (void)supervisor.transport("ext");
    EXPECT_EQ(factory->made.size(), 2u);
}

TEST_F(RunnerSupervisorTest, TwoCallsOnOneTransportEachHaveTheirOwnTimeOut) {
    auto first = std::make_shared<SupervisedTimeout>();
    auto second = std::make_shared<SupervisedTimeout>();
    auto a = poll(first);
    auto b = poll(second);
    executor.runUntilIdle();
    EXPECT_EQ(factory->made.size(), 1u);
    factory->last->gate.fire();
    executor.runUntilIdle();
    EXPECT_EQ(a.result().size(), 1u);
    EXPECT_EQ(b.result().size(), 1u);
}

TEST(SupervisedTimeoutTest, ServesEveryWaiterAndAnsweringAfterTheFireIsImmediate) {
    platform::ManualExecutor executor;
    platform::setMainExecutor(&executor);
    SupervisedTimeout timeout;
    int woken = 0;
    auto wait = [](SupervisedTimeout& timeout, int& woken) -> platform::Task<void> {
        co_await timeout.elapsed();
        ++woken;
    };
    auto first = wait(timeout, woken);
    auto second = wait(timeout, woken);
    executor.runUntilIdle();
    EXPECT_EQ(woken, 0);
    timeout.fire();
    timeout.fire();
    executor.runUntilIdle();
    EXPECT_EQ(woken, 2);
    auto late = wait(timeout, woken);
    EXPECT_TRUE(late.isReady());
    EXPECT_EQ(woken, 3);
    platform::setMainExecutor(nullptr);
}

} // namespace
} // namespace vorlane
