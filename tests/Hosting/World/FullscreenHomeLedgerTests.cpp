// The full-screen home ledger's observations and homes, and the choice between activation and
// the overview for a switch to a full-screen Space.
#include "Hosting/World/FullscreenHomeLedger.h"
#include "Hosting/World/FullscreenSwitchActivationPolicy.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane {
namespace {

using Homes = std::unordered_map<std::uint32_t, std::string>;

// The capacity is a plain field set after construction, so a test can also change it later on a
// ledger in use.
FullscreenHomeLedger ledgerOf(std::int64_t capacity) {
    FullscreenHomeLedger ledger;
    ledger.capacity = capacity;
    return ledger;
}

TEST(FullscreenHomeLedgerTest, AWindowSeenAgainMovesToTheRecentEnd) {
    auto ledger = ledgerOf(256);
    ledger.record({7, 8}, "A");
    ledger.record({7}, "B");
    // The list runs from oldest to latest. Seeing 7 again under B takes its old entry out and
    // appends a new one, which leaves 8 in front.
    EXPECT_EQ(ledger.lastSeen, (std::vector<LastSeenEntry>{{8, "A"}, {7, "B"}}));

    // Named twice in one observation: one entry, where it was named last.
    ledger.record({7, 9, 8, 7}, "C");
    EXPECT_EQ(ledger.lastSeen, (std::vector<LastSeenEntry>{{9, "C"}, {8, "C"}, {7, "C"}}));
}

TEST(FullscreenHomeLedgerTest, EvictsTheOldestObservationsBeyondTheCapacity) {
    auto ledger = ledgerOf(2);
    // The limit holds within a single observation too: three windows go in, and window 1, the
    // oldest, falls out at the front.
    ledger.record({1, 2, 3}, "A");
    EXPECT_EQ(ledger.lastSeen, (std::vector<LastSeenEntry>{{2, "A"}, {3, "A"}}));

    // The trim runs for an empty list too.
    auto shrunk = ledgerOf(3);
    shrunk.record({1, 2, 3}, "A");
    shrunk.capacity = 1;
    shrunk.record({}, "A");
    EXPECT_EQ(shrunk.lastSeen, (std::vector<LastSeenEntry>{{3, "A"}}));
}

TEST(FullscreenHomeLedgerTest, ANegativeCapacityKeepsNothing) {
    // A negative capacity acts like zero: recording works but keeps no entry, so the window below
    // has neither an observation nor a fallback to take a home from.
    auto ledger = ledgerOf(-5);
    ledger.record({1, 2}, "A");
    EXPECT_TRUE(ledger.lastSeen.empty());
    EXPECT_EQ(ledger.resolveHomes({1}, std::nullopt), Homes{});
}

TEST(FullscreenHomeLedgerTest, AHomeStaysWhileTheWindowStaysFullScreen) {
    auto ledger = ledgerOf(256);
    ledger.record({5}, "A");
    // The recorded Space A wins over the fallback Z, which serves windows without an observation.
    EXPECT_EQ(ledger.resolveHomes({5}, std::string("Z")), (Homes{{5, "A"}}));

    ledger.record({5}, "B");
    // The latest observation now says B, but the home found by the first call is kept as long as
    // the window is in the list passed in.
    EXPECT_EQ(ledger.resolveHomes({5}, std::string("Z")), (Homes{{5, "A"}}));

    // Out of the list and back: the latest observation decides.
    EXPECT_EQ(ledger.resolveHomes({}, std::string("Z")), Homes{});
    EXPECT_EQ(ledger.resolveHomes({5}, std::string("Z")), (Homes{{5, "B"}}));
}

TEST(FullscreenHomeLedgerTest, AnUnrecordedWindowTakesTheFallbackOrGetsNoHome) {
    auto ledger = ledgerOf(256);
    EXPECT_EQ(ledger.resolveHomes({9}, std::string("F")), (Homes{{9, "F"}}));
    // Window 9 is no longer listed, so its home goes, and window 11 has nothing to take one from.
    // No entry with an empty Space is made for it, hence the empty map below.
    EXPECT_EQ(ledger.resolveHomes({11}, std::nullopt), Homes{});
    EXPECT_TRUE(ledger.homes.empty());
}

TEST(FullscreenHomeLedgerTest, ResolvingNothingEmptiesTheHomes) {
    auto ledger = ledgerOf(256);
    ledger.record({1, 2}, "A");
    ledger.resolveHomes({1, 2}, std::nullopt);
    ASSERT_EQ(ledger.homes.size(), 2u);
    ledger.resolveHomes({}, std::nullopt);
    EXPECT_TRUE(ledger.homes.empty());
    // Resolving touches the homes and not the observations, which are needed if a window becomes
    // full-screen again.
    EXPECT_EQ(ledger.lastSeen.size(), 2u);
}

FullscreenWindow fullscreenOf(const std::string& bundle, std::uint32_t number,
                              const std::string& space) {
    WindowInfo window;
    // The identity holds both bundle and number, so two windows of one application stay distinct
    // while sharing ownerBundleID, by which siblings are recognised.
    window.identity = ItemIdentity{"window:" + bundle + ":" + std::to_string(number)};
    window.ownerBundleID = bundle;
    window.title = "Window " + std::to_string(number);
    window.isFullScreen = true;
    return FullscreenWindow{window, space, "1"};
}

TEST(FullscreenSwitchActivationPolicyTest, DecidesByTheWindowOnTheTargetAndItsSiblings) {
    using FullscreenSwitchActivationPolicy::Decision;
    using FullscreenSwitchActivationPolicy::decision;
    const auto player = fullscreenOf("org.example.Player", 4, "10");
    const auto otherPlayer = fullscreenOf("org.example.Player", 5, "11");
    const auto editor = fullscreenOf("org.example.Editor", 6, "12");

    struct Case {
        const char* name;
        std::vector<FullscreenWindow> windows;
        std::string target;
        bool enabled;
        Decision expected;
    };
    // The first row has a window on the target and would activate it if activation were on, so the
    // flag alone decides there. In the last row a sibling on Space 11 stands before the player on
    // 10: the window is chosen by its Space, not as the first of its application, and the true
    // flag reports the sibling.
    const std::vector<Case> cases = {
        {"activation off", {player}, "10", false, Decision::missionControl()},
        {"no full-screen windows", {}, "10", true, Decision::missionControl()},
        {"nothing on the target", {player, editor}, "99", true, Decision::missionControl()},
        {"one window of its application",
         {player, editor},
         "10",
         true,
         Decision::activateWindow(player.window, false)},
        {"a sibling elsewhere",
         {editor, otherPlayer, player},
         "10",
         true,
         Decision::activateWindow(player.window, true)},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(decision(each.windows, each.target, each.enabled), each.expected) << each.name;
    }
    // The table relies on comparing decisions. If equality ignored the sibling flag or the window,
    // wrong rows would pass, so both are shown to count.
    EXPECT_NE(Decision::activateWindow(player.window, false),
              Decision::activateWindow(player.window, true));
    EXPECT_NE(Decision::activateWindow(player.window, false),
              Decision::activateWindow(editor.window, false));
}

} // namespace
} // namespace vorlane
