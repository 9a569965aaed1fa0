// The unresponsiveness monitor on virtual time over the simulated desktop: the three-pass rule,
// one report per change, which applications are probed, stopping, and passes that never pile up
// behind a slow probe.
#include "Hosting/Services/UnresponsivenessMonitor.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/ManualNotices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using platform::SimulatedDesktop;

constexpr std::int32_t barPID = 1;
constexpr std::int32_t stalledEditorPID = 10;
constexpr std::int32_t viewerPID = 20;

// Keeps submitted jobs until the test runs them, and tells when it is destroyed.
class HeldWorker final : public platform::Worker {
public:
    explicit HeldWorker(std::vector<std::function<void()>>* jobs, int* destroyed)
        : jobs_(jobs), destroyed_(destroyed) {}
    ~HeldWorker() override { ++*destroyed_; }
    void submit(std::function<void()> job) override { jobs_->push_back(std::move(job)); }

private:
    std::vector<std::function<void()>>* jobs_;
    int* destroyed_;
};

class UnresponsivenessMonitorTest : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        desktop->addApplication(stalledEditorPID, std::string("org.example.Editor"));
        desktop->addApplication(viewerPID, std::string("org.example.Viewer"));
        monitor = makeMonitor([] { return std::make_unique<platform::InlineWorker>(); });
        monitor->setOnChange([this] { ++changes; });
    }
    void TearDown() override {
        monitor.reset();
        ExecutorFixture::TearDown();
    }

    std::shared_ptr<UnresponsivenessMonitor>
    makeMonitor(UnresponsivenessMonitor::WorkerFactory factory,
                platform::ChangeNotices changes = {}) {
        return UnresponsivenessMonitor::create(desktop, desktop, std::move(factory), executor,
                                               barPID, std::move(changes));
    }
    // A monitor told of the desktop's changes by `notices`.
    void useToldMonitor() {
        monitor = makeMonitor([] { return std::make_unique<platform::InlineWorker>(); },
                              notices.source());
        monitor->setOnChange([this] { ++changes; });
    }
    // Lets `passes` passes run, the first at once.
    void runPasses(int passes) {
        executor.runUntilIdle();
        for (int pass = 1; pass < passes; ++pass) {
            executor.advanceBy(UnresponsivenessMonitor::pollInterval);
        }
        executor.runUntilIdle();
    }

    std::shared_ptr<SimulatedDesktop> desktop = SimulatedDesktop::create();
    test_support::ManualNotices notices;
    std::shared_ptr<UnresponsivenessMonitor> monitor;
    int changes = 0;
};

TEST_F(UnresponsivenessMonitorTest, ReportsAfterTheThirdUnansweredPassAndOnceOnly) {
    desktop->setResponding(stalledEditorPID, false);
    monitor->start();
    runPasses(2);
    EXPECT_TRUE(monitor->unresponsiveBundleIDs().empty());
    EXPECT_EQ(changes, 0);
    executor.advanceBy(UnresponsivenessMonitor::pollInterval);
    EXPECT_EQ(monitor->unresponsiveBundleIDs(), (std::vector<std::string>{"org.example.Editor"}));
    EXPECT_EQ(changes, 1);
    executor.advanceBy(3 * UnresponsivenessMonitor::pollInterval);
    EXPECT_EQ(changes, 1) << "the same set again calls nothing";
    EXPECT_EQ(desktop->probeCount(stalledEditorPID), 6u);
}

TEST_F(UnresponsivenessMonitorTest, OneAnsweredPassClearsTheMarkAtOnce) {
    desktop->setResponding(stalledEditorPID, false);
    monitor->start();
    runPasses(3);
    ASSERT_EQ(monitor->unresponsiveBundleIDs().size(), 1u);
    desktop->setResponding(stalledEditorPID, true);
    executor.advanceBy(UnresponsivenessMonitor::pollInterval);
    EXPECT_TRUE(monitor->unresponsiveBundleIDs().empty());
    EXPECT_EQ(changes, 2);

    desktop->setResponding(stalledEditorPID, false);
    executor.advanceBy(2 * UnresponsivenessMonitor::pollInterval);
    EXPECT_TRUE(monitor->unresponsiveBundleIDs().empty()) << "the count started again from 0";
}

TEST_F(UnresponsivenessMonitorTest, AQuitApplicationDropsOutOfTheReport) {
    desktop->setResponding(viewerPID, false);
    monitor->start();
    runPasses(3);
    ASSERT_EQ(monitor->unresponsiveBundleIDs(), (std::vector<std::string>{"org.example.Viewer"}));
    desktop->terminateApplication(viewerPID);
    executor.advanceBy(UnresponsivenessMonitor::pollInterval);
    EXPECT_TRUE(monitor->unresponsiveBundleIDs().empty());
}

TEST_F(UnresponsivenessMonitorTest, ProbesOnlyRegularApplicationsOtherThanItself) {
    desktop->addApplication(barPID, std::string("app.vorlane"));
    desktop->addApplication(30, std::string("org.example.Palette"));
    desktop->setActivationPolicy(30, platform::ActivationPolicy::accessory);
    desktop->addApplication(40, std::string("org.example.Daemon"));
    desktop->setActivationPolicy(40, platform::ActivationPolicy::prohibited);
    desktop->addApplication(50, std::nullopt);
    monitor->start();
    runPasses(2);
    EXPECT_EQ(desktop->probeCount(stalledEditorPID), 2u);
    for (const std::int32_t pid : {barPID, 30, 40, 50}) {
        EXPECT_EQ(desktop->probeCount(pid), 0u) << pid;
    }
}

TEST_F(UnresponsivenessMonitorTest, StopClearsTheReportTellsOnceMoreAndEndsTheLoop) {
    desktop->setResponding(stalledEditorPID, false);
    monitor->start();
    runPasses(3);
    ASSERT_EQ(changes, 1);
    monitor->stop();
    executor.runUntilIdle();
    EXPECT_TRUE(monitor->unresponsiveBundleIDs().empty());
    EXPECT_EQ(changes, 2);
    const auto probes = desktop->probeCount(stalledEditorPID);
    executor.advanceBy(5 * UnresponsivenessMonitor::pollInterval);
    EXPECT_EQ(desktop->probeCount(stalledEditorPID), probes);

    monitor->start();
    runPasses(2);
    EXPECT_TRUE(monitor->unresponsiveBundleIDs().empty()) << "stop forgot the counts";
}

TEST_F(UnresponsivenessMonitorTest, SkipsPassesWhileOneIsBeingProbedAndJoinsItsWorkerOnStop) {
    std::vector<std::function<void()>> jobs;
    int destroyed = 0;
    monitor = makeMonitor([&] { return std::make_unique<HeldWorker>(&jobs, &destroyed); });
    monitor->start();
    runPasses(10);
    EXPECT_EQ(jobs.size(), 1u) << "a hung probe must not let passes queue up";
    jobs.front()();
    executor.advanceBy(UnresponsivenessMonitor::pollInterval);
    EXPECT_EQ(jobs.size(), 2u);

    monitor->stop();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(UnresponsivenessMonitorTest, WithNoOneToAskAToldMonitorWaitsForAChangeWithNoTimer) {
    desktop->setProbeable(stalledEditorPID, false);
    desktop->setProbeable(viewerPID, false);
    desktop->setResponding(stalledEditorPID, false);
    useToldMonitor();
    monitor->start();
    executor.runUntilIdle();
    EXPECT_TRUE(monitor->isRunning());
    EXPECT_FALSE(monitor->isPolling());
    EXPECT_EQ(executor.nextDueTime(), std::nullopt) << "nothing to ask must leave no timer";
    executor.advanceBy(10 * UnresponsivenessMonitor::pollInterval);
    EXPECT_EQ(desktop->probeCount(stalledEditorPID) + desktop->probeCount(viewerPID), 0u);
    EXPECT_TRUE(monitor->unresponsiveBundleIDs().empty());

    // A change that leaves no one to ask costs one look and no timer.
    notices.fire();
    executor.runUntilIdle();
    EXPECT_EQ(executor.nextDueTime(), std::nullopt);

    // The editor's window now takes pings: passes come every second again, and its silence
    // counts from there.
    desktop->setProbeable(stalledEditorPID, true);
    notices.fire();
    notices.fire();
    notices.fire();
    executor.runUntilIdle();
    EXPECT_TRUE(monitor->isPolling());
    executor.advanceBy(2 * UnresponsivenessMonitor::pollInterval);
    EXPECT_EQ(desktop->probeCount(stalledEditorPID), 3u) << "a burst of notices starts one loop";
    EXPECT_EQ(desktop->probeCount(viewerPID), 0u);
    EXPECT_EQ(monitor->unresponsiveBundleIDs(), (std::vector<std::string>{"org.example.Editor"}));
}

TEST_F(UnresponsivenessMonitorTest, LosingTheLastOneToAskClearsItsMarkThenStopsTheTimer) {
    desktop->setProbeable(viewerPID, false);
    desktop->setResponding(stalledEditorPID, false);
    useToldMonitor();
    monitor->start();
    runPasses(3);
    ASSERT_EQ(monitor->unresponsiveBundleIDs(), (std::vector<std::string>{"org.example.Editor"}));
    ASSERT_EQ(changes, 1);

    desktop->setProbeable(stalledEditorPID, false);
    executor.advanceBy(UnresponsivenessMonitor::pollInterval);
    EXPECT_TRUE(monitor->unresponsiveBundleIDs().empty()) << "one that cannot be asked answers";
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(monitor->isPolling());
    EXPECT_EQ(executor.nextDueTime(), std::nullopt);
    EXPECT_EQ(desktop->probeCount(stalledEditorPID), 3u);
}

TEST_F(UnresponsivenessMonitorTest, WithoutNoticesItLooksEverySecondEvenWithNoOneToAsk) {
    desktop->setProbeable(stalledEditorPID, false);
    desktop->setProbeable(viewerPID, false);
    notices.refuse = true;
    useToldMonitor();
    monitor->start();
    runPasses(3);
    EXPECT_TRUE(monitor->isPolling());
    desktop->setProbeable(viewerPID, true);
    executor.advanceBy(UnresponsivenessMonitor::pollInterval);
    EXPECT_EQ(desktop->probeCount(viewerPID), 1u) << "found by the next look, untold";
}

TEST_F(UnresponsivenessMonitorTest, StopEndsTheSubscriptionAndStartTakesANewOne) {
    useToldMonitor();
    monitor->start();
    executor.runUntilIdle();
    EXPECT_EQ(notices.subscriptions, 1);
    monitor->stop();
    EXPECT_EQ(notices.disposals, 1);
    EXPECT_FALSE(monitor->isRunning());
    monitor->start();
    executor.runUntilIdle();
    EXPECT_EQ(notices.subscriptions, 2);
    monitor.reset();
    EXPECT_EQ(notices.disposals, 2) << "released, it listens no more";
}

TEST(UnresponsivenessDecisionTest, OnlyATimeOutCountsAsNoAnswer) {
    using UnresponsivenessDecision::ProbeOutcome;
    EXPECT_EQ(UnresponsivenessDecision::outcome(platform::ResponsivenessAnswer::cannotComplete),
              ProbeOutcome::didNotRespond);
    EXPECT_EQ(UnresponsivenessDecision::outcome(platform::ResponsivenessAnswer::answered),
              ProbeOutcome::answered);
    EXPECT_EQ(UnresponsivenessDecision::nextConsecutiveFailures(2, ProbeOutcome::didNotRespond), 3);
    EXPECT_EQ(UnresponsivenessDecision::nextConsecutiveFailures(7, ProbeOutcome::answered), 0);
}

} // namespace
} // namespace vorlane
