// The tower's four delays with their defaults and bounds, read from values, a bag and text; the
// dwell gate's decision for every combination of its inputs; and both together on virtual time:
// pointer samples against an item open, swap, close and reopen the tower after exactly the
// delays the timing names.
#include "Strategies/Towers/HoverDwellGate.h"
#include "Strategies/Towers/HoverTowerTiming.h"

#include "Platform/Scheduling/ManualExecutor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using Timing = HoverTowerTiming;
using Millis = std::optional<std::int64_t>;

Timing timing(Millis open, Millis swap, Millis grace, Millis reentry) {
    return Timing::make(open, swap, grace, reentry);
}

TEST(HoverTowerTiming, MissingValuesTakeTheirDefaults) {
    EXPECT_EQ(timing({}, {}, {}, {}), (Timing{500, 50, 100, 3000}));
    EXPECT_EQ(Timing::fromBag(SettingsBag{}), (Timing{500, 50, 100, 3000}));
    EXPECT_EQ(Timing{}, (Timing{500, 50, 100, 3000}));
}

TEST(HoverTowerTiming, ValuesAreClampedAndKeptConsistentWithEachOther) {
    // The swap dwell never outlasts the open dwell.
    EXPECT_EQ(timing(20, 300, {}, {}).swapDwellMilliseconds, 20);
    // The re-entry window never ends before the grace.
    EXPECT_EQ(timing({}, {}, 400, 100).reentryWindowMilliseconds, 400);
    EXPECT_EQ(timing(5000, {}, {}, {}).openDwellMilliseconds, 1000);
    EXPECT_EQ(timing({}, {}, -7, {}).graceMilliseconds, 0);
    EXPECT_EQ(timing({}, 900, {}, {}).swapDwellMilliseconds, 500);
    EXPECT_EQ(timing({}, -1, {}, {}).swapDwellMilliseconds, 0);
    EXPECT_EQ(timing({}, {}, {}, 99999).reentryWindowMilliseconds, 5000);
    EXPECT_EQ(timing({}, {}, {}, -1).reentryWindowMilliseconds, 100);
    // A missing swap dwell is still held under a short open dwell.
    EXPECT_EQ(timing(30, {}, {}, {}).swapDwellMilliseconds, 30);
    EXPECT_EQ(timing(std::numeric_limits<std::int64_t>::min(), {}, {}, {}),
              (Timing{0, 0, 100, 3000}));
}

TEST(HoverTowerTiming, ABagCountsOnlyIntegers) {
    SettingsBag bag;
    bag.values["open-dwell-ms"] = SettingsValue::real(700);
    bag.values["swap-dwell-ms"] = SettingsValue::text("20");
    bag.values["grace-ms"] = SettingsValue::boolean(true);
    bag.values["reentry-window-ms"] = SettingsValue::integer(1000);
    EXPECT_EQ(Timing::fromBag(bag), (Timing{500, 50, 100, 1000}));

    SettingsBag integers;
    integers.values["open-dwell-ms"] = SettingsValue::integer(40);
    integers.values["swap-dwell-ms"] = SettingsValue::integer(300);
    integers.values["grace-ms"] = SettingsValue::integer(450);
    integers.values["reentry-window-ms"] = SettingsValue::integer(200);
    EXPECT_EQ(Timing::fromBag(integers), (Timing{40, 40, 450, 450}));

    SettingsBag large;
    large.values["swap-dwell-ms"] = SettingsValue::integer(800);
    large.values["open-dwell-ms"] = SettingsValue::integer(900);
    large.values["reentry-window-ms"] = SettingsValue::integer(-5);
    EXPECT_EQ(Timing::fromBag(large), (Timing{900, 500, 100, 100}));
}

TEST(HoverTowerTiming, TextReadsAsWholeMillisecondsTruncatedTowardZero) {
    const std::vector<std::pair<std::optional<std::string>, Millis>> cases = {
        {std::nullopt, std::nullopt},
        {"500", 500},
        {"250.9", 250},
        {"-1", -1},
        {"-1.9", -1},
        {"700.0", 700},
        {"1e3", 1000},
        {"0x20", 32},
        {"", std::nullopt},
        {" 500", std::nullopt},
        {"500ms", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1e19", std::nullopt},
        {"-9.3e18", std::nullopt},
        {"9.2e18", std::int64_t{9'200'000'000'000'000'000}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Timing::milliseconds(text), expected) << text.value_or("(none)");
    }
    // The settings side: four texts through milliseconds(for:) into the initialiser.
    EXPECT_EQ(timing(Timing::milliseconds(std::string("750")),
                     Timing::milliseconds(std::string("x")),
                     Timing::milliseconds(std::string("-40")),
                     Timing::milliseconds(std::string("4000.5"))),
              (Timing{750, 50, 0, 4000}));
}

using Decision = HoverTimingDecision;

TEST(HoverDwellGate, DecidesForEveryCombinationOfItsInputs) {
    const ItemIdentity x{"group:app:x"};
    const ItemIdentity y{"group:app:y"};
    const std::optional<ItemIdentity> none;
    struct Case {
        std::optional<ItemIdentity> over;
        std::optional<ItemIdentity> open;
        bool inUnion;
        bool warm;
        Decision decision;
    };
    std::vector<Case> cases;
    for (bool inUnion : {false, true}) {
        for (bool warm : {false, true}) {
            cases.push_back({none, none, inUnion, warm, Decision::idle()});
            cases.push_back({none, x, inUnion, warm,
                             inUnion ? Decision::keepOpen() : Decision::beginDismissGrace()});
            cases.push_back({x, none, inUnion, warm,
                             warm ? Decision::beginSwapDwell(x) : Decision::beginOpenDwell(x)});
            cases.push_back({x, x, inUnion, warm,
                             inUnion ? Decision::keepOpen() : Decision::beginDismissGrace()});
            cases.push_back({x, y, inUnion, warm, Decision::beginSwapDwell(x)});
        }
    }
    for (const auto& c : cases) {
        SCOPED_TRACE((c.over ? c.over->token : "-") + " over, " + (c.open ? c.open->token : "-") +
                     " open, union " + std::to_string(c.inUnion) + ", warm " +
                     std::to_string(c.warm));
        EXPECT_EQ(HoverDwellGate::decide(c.over, c.open, c.inUnion, c.warm), c.decision);
    }
    // The same identity spelt in another canonical form is the open one.
    EXPECT_EQ(HoverDwellGate::decide(ItemIdentity{"caf\xC3\xA9"}, ItemIdentity{"cafe\xCC\x81"},
                                     true, false),
              Decision::keepOpen());
}

// A pointer moving over the bar, sampled and fed to the gate, with each dwell and grace the gate
// begins waited out on virtual time as the tower's coordinator does: a dwell or grace already
// under way for the same step keeps running, another step cancels it, keep-open and idle cancel
// whatever waits.
class DwellOnVirtualTime : public ::testing::Test {
protected:
    using Clock = std::chrono::milliseconds;

    void sample(std::optional<ItemIdentity> over, bool inUnion) {
        const bool warm =
            closedAt && executor.now() - *closedAt < Clock(timing.reentryWindowMilliseconds);
        const Decision decision = HoverDwellGate::decide(over, open, inUnion, warm);
        if (const auto* dwell = decision.as<Decision::BeginOpenDwell>()) {
            wait("open " + dwell->identity.token, timing.openDwellMilliseconds,
                 [this, id = dwell->identity] { opened(id); });
        } else if (const auto* swap = decision.as<Decision::BeginSwapDwell>()) {
            wait("swap " + swap->identity.token, timing.swapDwellMilliseconds,
                 [this, id = swap->identity] { opened(id); });
        } else if (decision.is<Decision::BeginDismissGrace>()) {
            wait("grace", timing.graceMilliseconds, [this] {
                events.push_back("closed at " + std::to_string(elapsed()));
                open.reset();
                closedAt = executor.now();
            });
        } else {
            pending.cancel();
            pendingStep.clear();
        }
    }

    void advance(std::int64_t milliseconds) { executor.advanceBy(Clock(milliseconds)); }
    std::int64_t elapsed() const {
        return std::chrono::duration_cast<Clock>(executor.now() - start).count();
    }

    HoverTowerTiming timing;
    std::optional<ItemIdentity> open;
    std::vector<std::string> events;

private:
    void wait(const std::string& step, std::int64_t milliseconds, std::function<void()> then) {
        if (pending.isPending() && pendingStep == step) {
            return;
        }
        pending.cancel();
        pendingStep = step;
        pending = executor.schedule(Clock(milliseconds), std::move(then));
    }
    void opened(const ItemIdentity& identity) {
        events.push_back("opened " + identity.token + " at " + std::to_string(elapsed()));
        open = identity;
        pendingStep.clear();
    }

    platform::ManualExecutor executor;
    platform::MonotonicInstant start = executor.now();
    std::optional<platform::MonotonicInstant> closedAt;
    platform::ScheduledWork pending;
    std::string pendingStep;
};

TEST_F(DwellOnVirtualTime, ATowerOpensColdSwapsWarmClosesAfterTheGraceAndReopensWarm) {
    const ItemIdentity mail{"group:app:mail"};
    const ItemIdentity notes{"group:app:notes"};

    // Resting on an item: nothing for 499 ms, the tower at 500.
    sample(mail, false);
    advance(499);
    sample(mail, false);
    EXPECT_TRUE(events.empty());
    advance(1);
    EXPECT_EQ(events, std::vector<std::string>{"opened group:app:mail at 500"});

    // Moving to another item swaps after the swap dwell.
    sample(notes, true);
    advance(49);
    EXPECT_EQ(open, mail);
    advance(1);
    EXPECT_EQ(open, notes);

    // Travelling through the corridor keeps it open; leaving starts the grace.
    sample(std::nullopt, true);
    advance(1000);
    EXPECT_EQ(open, notes);
    sample(std::nullopt, false);
    advance(99);
    EXPECT_EQ(open, notes);
    // Coming back inside before the grace ends cancels it.
    sample(std::nullopt, true);
    advance(500);
    EXPECT_EQ(open, notes);
    sample(std::nullopt, false);
    advance(100);
    EXPECT_EQ(open, std::nullopt);
    EXPECT_EQ(events.back(), "closed at 2249");

    // Within the re-entry window a hover reopens after the swap dwell, not the open dwell.
    advance(2000);
    sample(mail, false);
    advance(50);
    EXPECT_EQ(open, mail);
    EXPECT_EQ(events.back(), "opened group:app:mail at 4299");
}

TEST_F(DwellOnVirtualTime, PastTheReentryWindowAHoverIsColdAgain) {
    SettingsBag bag;
    bag.values["open-dwell-ms"] = SettingsValue::integer(300);
    bag.values["grace-ms"] = SettingsValue::integer(0);
    bag.values["reentry-window-ms"] = SettingsValue::integer(1000);
    timing = HoverTowerTiming::fromBag(bag);
    const ItemIdentity mail{"group:app:mail"};

    sample(mail, false);
    advance(300);
    ASSERT_EQ(open, mail);
    sample(std::nullopt, false);
    advance(0);
    ASSERT_EQ(open, std::nullopt);
    advance(1000);
    sample(mail, false);
    advance(299);
    EXPECT_EQ(open, std::nullopt);
    advance(1);
    EXPECT_EQ(open, mail);
    // Inside the keep-open region the tower stays however long the pointer lingers.
    sample(std::nullopt, true);
    advance(5000);
    EXPECT_EQ(open, mail);
    sample(std::nullopt, false);
    advance(0);
    EXPECT_EQ(open, std::nullopt);
}

} // namespace
} // namespace vorlane
