// The auto-hide leave policy, the pasteboard form of a dragged item and the gesture settle gate.
#include "Hosting/Interaction/BarGestureSettleGate.h"
#include "Hosting/Interaction/BarItemRefPayload.h"
#include "Hosting/Verbs/AutoHideLeavePolicy.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlane {
namespace {

using Decision = AutoHideLeavePolicy::Decision;

TEST(AutoHideLeavePolicy, TheLingerCountsFromTheLastTimeThePointerLeftTheHoldRegion) {
    AutoHideLeavePolicy::GateState state;
    const auto sample = [&](bool over, bool inside, double now) {
        auto [decision, next] = AutoHideLeavePolicy::sample(over, inside, state, now, 1.0);
        state = next;
        return decision;
    };
    EXPECT_EQ(sample(false, false, 10.0), Decision::counting);
    EXPECT_EQ(sample(false, false, 10.6), Decision::counting);
    // Back inside the hold region: the timer starts again once the pointer leaves.
    EXPECT_EQ(sample(false, true, 10.8), Decision::hold);
    EXPECT_EQ(sample(false, false, 11.0), Decision::counting);
    EXPECT_EQ(sample(false, false, 11.9), Decision::counting);
    EXPECT_EQ(sample(false, false, 12.0), Decision::hide);
    // Over the bar after counting: stand down, and a later leave counts afresh.
    EXPECT_EQ(sample(true, true, 12.5), Decision::standDown);
    EXPECT_EQ(state, AutoHideLeavePolicy::GateState::idle());
    EXPECT_EQ(sample(false, false, 13.0), Decision::counting);
    EXPECT_EQ(sample(false, false, 13.99), Decision::counting);
    // A linger of zero hides at the first sample outside.
    state = AutoHideLeavePolicy::GateState::idle();
    EXPECT_EQ(AutoHideLeavePolicy::sample(false, false, state, 5.0, 0.0).first, Decision::hide);
    EXPECT_NE(BackgroundCursor::enable(), 0);
}

std::vector<std::uint8_t> bytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(BarItemRefPayload, RoundTripsAndRefusesAnythingElse) {
    const DroppedItemRef reference{"app.vorlane.windows", ItemIdentity{"window:org.example.A:7"}};
    const auto encoded = BarItemRefPayload::encode(reference);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(
        std::string(encoded->begin(), encoded->end()),
        R"({"identity":{"token":"window:org.example.A:7"},"sourceID":"app.vorlane.windows"})");
    EXPECT_EQ(BarItemRefPayload::decode(*encoded), reference);
    EXPECT_EQ(BarItemRefPayload::decode(
                  bytes(R"({"identity":{"token":"t","x":1},"sourceID":"s","extra":[]})")),
              (DroppedItemRef{"s", ItemIdentity{"t"}}));
    for (const auto* text : {R"({"identity":{"token":"t"}})", R"({"sourceID":"s","identity":"t"})",
                             R"({"sourceID":3,"identity":{"token":"t"}})", "not json", ""}) {
        EXPECT_EQ(BarItemRefPayload::decode(bytes(text)), std::nullopt) << text;
    }
}

TEST(BarGestureSettleGate, ASettleReportsACommitOnce) {
    BarGestureSettleGate gate;
    EXPECT_FALSE(gate.settle());
    gate.markCommit();
    EXPECT_TRUE(gate.hasOpenWindow());
    EXPECT_TRUE(gate.settle());
    EXPECT_FALSE(gate.settle());
}

} // namespace
} // namespace vorlane
