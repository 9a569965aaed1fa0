// The focus keep-set probe: its readings of a helper that may have quit, its poll on virtual
// time, and whole runs on the simulated desktop (every other regular application hidden and
// shown again, a helper that quits before it is read, a second helper that never comes up).
#include "Probes/Focus/FocusKeepSetProbe.h"

#include "tests/Probes/Focus/FocusHelperFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;

TEST(FocusKeepSetReadings, AHelperThatQuitIsNeitherHiddenNorShown) {
    EXPECT_TRUE(readsHidden(true));
    EXPECT_FALSE(readsHidden(false));
    EXPECT_FALSE(readsHidden(std::nullopt));
    EXPECT_TRUE(readsShown(false));
    EXPECT_FALSE(readsShown(true));
    EXPECT_FALSE(readsShown(std::nullopt));
    EXPECT_EQ(hiddenText(true), "true");
    EXPECT_EQ(hiddenText(false), "false");
    EXPECT_EQ(hiddenText(std::nullopt), "false (helper not running)");
}

class FocusKeepSetPoll : public vorlane::test_support::ExecutorFixture {
protected:
    platform::Duration elapsed(platform::MonotonicInstant start) const {
        return executor.now() - start;
    }
};

TEST_F(FocusKeepSetPoll, ReadsAtOnceThenEveryFiftyMillisecondsForThreeSeconds) {
    struct Case {
        std::string name;
        // The reading turns hidden after this long; never when absent.
        std::optional<platform::Duration> hiddenAfter;
        bool held;
        platform::Duration took;
    };
    const std::vector<Case> cases = {
        {"hidden at once", 0ms, true, 0ms},
        {"hidden after 120 ms", 120ms, true, 150ms},
        {"never hidden", std::nullopt, false, 3000ms},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto start = executor.now();
        int reads = 0;
        const HiddenReading read = [&]() -> std::optional<bool> {
            ++reads;
            return each.hiddenAfter && elapsed(start) >= *each.hiddenAfter;
        };
        const std::function<bool(const std::optional<bool>&)> holds = &readsHidden;
        auto task = pollHelper(executor, read, holds);
        executor.runUntilIdle();
        while (!task.isReady() && executor.nextDueTime()) {
            executor.advanceTo(*executor.nextDueTime());
        }
        ASSERT_TRUE(task.isReady());
        EXPECT_EQ(task.result(), each.held);
        EXPECT_EQ(elapsed(start), each.took);
        if (!each.hiddenAfter) {
            // At once, then once after each of the sixty pauses.
            EXPECT_EQ(reads, 61);
        }
    }
}

class FocusKeepSetRun : public test_support::FocusHelperFixture {
protected:
    static constexpr std::int32_t other = 41;
    static constexpr std::int32_t accessory = 42;

    void SetUp() override {
        FocusHelperFixture::SetUp();
        simulated->addApplication(other, std::string("app.vorlane.fixture.viewer"));
        simulated->addApplication(accessory, std::string("app.vorlane.fixture.utility"));
        simulated->setActivationPolicy(accessory, platform::ActivationPolicy::accessory);
    }
};

TEST_F(FocusKeepSetRun, KeepsWidensAndRestoresThenEndsBothHelpers) {
    settle(focusKeepSetRun(services()));
    EXPECT_EQ(probeLines(),
              (std::vector<std::string>{
                  "PROBE PRECONDITION keepset-spawn: held (pids 500, 501)",
                  "PROBE keepset-one-conceals-the-other: OK (B hidden=true)",
                  "PROBE keepset-one-keeps-its-own: OK (A hidden=false)",
                  "PROBE keepset-widening-brings-the-newcomer-back: OK (B hidden=false. Without "
                  "reveal-before-hide this stays true forever)",
                  "PROBE keepset-widening-never-disturbs-the-first: OK (A hidden=false)",
                  "PROBE keepset-disable-restores-every-app-it-hid: OK (B hidden=false)",
                  "PROBE keepset-ledger-is-empty-after-disable: OK",
              }));
    EXPECT_EQ(lines().back(), "FOCUS KEEP-SET PROBE: OK");
    EXPECT_EQ(status, 0);
    // Every other regular application was hidden with B and shown again; the accessory one and
    // this program never were.
    const auto hides = actionsOf("hide");
    EXPECT_NE(std::find(hides.begin(), hides.end(), "application 41"), hides.end());
    EXPECT_EQ(std::find(hides.begin(), hides.end(), "application 42"), hides.end());
    EXPECT_EQ(std::find(hides.begin(), hides.end(), "application 7"), hides.end());
    EXPECT_FALSE(simulated->isHidden(other));
    EXPECT_FALSE(anyLaunchedRuns());
}

TEST_F(FocusKeepSetRun, AHelperThatQuitBeforeItIsReadFailsTheCriteriaThatNeedItShown) {
    // A quits between its launch and B's (B's window comes 800 ms after its launch).
    executor.schedule(1000ms, [this] {
        ASSERT_EQ(launched.size(), 2u);
        simulated->terminateApplication(launched.front());
    });
    settle(focusKeepSetRun(services()));
    const auto all = lines();
    const auto has = [&](const std::string& line) {
        return std::find(all.begin(), all.end(), line) != all.end();
    };
    EXPECT_TRUE(has("PROBE keepset-one-keeps-its-own: FAIL (A hidden=false (helper not running))"));
    EXPECT_TRUE(has("PROBE keepset-widening-never-disturbs-the-first: FAIL (A hidden=false (helper "
                    "not running))"));
    EXPECT_EQ(all.back(), "FOCUS KEEP-SET PROBE: FAIL "
                          "keepset-one-keeps-its-own,keepset-widening-never-disturbs-the-first");
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(anyLaunchedRuns());
}

TEST_F(FocusKeepSetRun, ASecondHelperThatNeverComesUpEndsTheFirstAndHidesNothing) {
    launchesThatWork = 1;
    settle(focusKeepSetRun(services()));
    EXPECT_EQ(probeLines(),
              (std::vector<std::string>{
                  "PROBE keepset-spawn: FAIL (could not spawn two disposable helpers)"}));
    EXPECT_EQ(lines().back(), "FOCUS KEEP-SET PROBE: FAIL keepset-spawn");
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(actionsOf("hide").empty());
    EXPECT_TRUE(actionsOf("unhide").empty());
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_FALSE(anyLaunchedRuns());
}

} // namespace
} // namespace vorlane::probes
