// The tower's hover timeline on virtual time: the open dwell from the first entry, the grace and
// its warm re-entry, the corridor to the panel, focus loss and the monitors.
#include "tests/Vorlane/Towers/TowerCoordinatorTestSupport.h"

#include <gtest/gtest.h>

namespace vorlane::tower_test {
namespace {

class TowerHoverTest : public TowerFixture {
protected:
    void SetUp() override {
        TowerFixture::SetUp();
        app = terminalWithWindows(2);
        SourceItem other = expandableItem(
            "group:app:org.other", {windowItem("org.other", 50, "Other")}, {"app:org.other"});
        host->items[other.identity.token] = other;
        SourceItem plain;
        plain.id = "trash";
        plain.identity = ItemIdentity{"trash"};
        plain.capabilities = CapabilitySet(TextSet{"activate"});
        // Views at x 100 (terminal), 200 (other) and 300 (trash, no tower).
        showViews({app, other, plain});
        window->orderFront();
    }

    // Samples the pointer every 10 ms between two instants, as continuous motion would.
    void glide(platform::Point from, platform::Point to, std::int64_t milliseconds) {
        for (std::int64_t t = 0; t < milliseconds; t += 10) {
            const double f = double(t) / double(milliseconds);
            moveTo({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
            executor.advanceBy(ms(10));
        }
    }

    SourceItem app;
    const platform::Point onTerminal{120, 20};
    const platform::Point onOther{220, 20};
    const platform::Point onTrash{320, 20};
    const platform::Point away{900, 600};
};

TEST_F(TowerHoverTest, MotionWithinTheItemDoesNotPostponeTheOpenDwell) {
    glide({101, 2}, {142, 40}, 490);
    EXPECT_FALSE(panel->shown);
    EXPECT_EQ(tower->dwellingGroup(), app.identity);
    executor.advanceBy(ms(10));
    EXPECT_TRUE(panel->shown);
    EXPECT_EQ(tower->openGroupIdentity(), app.identity);
    EXPECT_EQ(panel->anchor, (platform::Rect{{100, 0}, {44, 44}}));
}

TEST_F(TowerHoverTest, LeavingDuringTheDwellOrHoveringAnIneligibleItemOpensNothing) {
    moveTo(onTerminal);
    executor.advanceBy(ms(300));
    moveTo(away);
    executor.advanceBy(ms(1000));
    EXPECT_FALSE(panel->shown);
    EXPECT_FALSE(tower->isOpenDwellRunning());

    moveTo(onTrash);
    EXPECT_FALSE(tower->dwellingGroup());
    executor.advanceBy(ms(1000));
    EXPECT_FALSE(panel->shown);
}

TEST_F(TowerHoverTest, TheCorridorKeepsTheTowerOpenAndABriefExitIsForgiven) {
    moveTo(onTerminal);
    executor.advanceBy(ms(500));
    ASSERT_TRUE(panel->shown);
    // From the item up the corridor into the panel (which stands above x 50 ... 286).
    glide(onTerminal, {130, 120}, 300);
    EXPECT_TRUE(panel->shown);
    EXPECT_FALSE(tower->isDismissGraceRunning());
    // Out for 60 ms, then back.
    moveTo(away);
    executor.advanceBy(ms(60));
    EXPECT_TRUE(tower->isDismissGraceRunning());
    moveTo({130, 120});
    executor.advanceBy(ms(200));
    EXPECT_TRUE(panel->shown);
}

TEST_F(TowerHoverTest, TheGraceIsNotRestartedBySamplesOutsideAndEndsWarm) {
    moveTo(onTerminal);
    executor.advanceBy(ms(500));
    ASSERT_TRUE(panel->shown);
    moveTo(away);
    const auto left = executor.now();
    executor.advanceBy(ms(50));
    moveTo({901, 601});
    executor.advanceBy(ms(49));
    EXPECT_TRUE(panel->shown);
    executor.advanceBy(ms(1));
    EXPECT_FALSE(panel->shown);
    EXPECT_FALSE(tower->openGroupIdentity());
    ASSERT_TRUE(tower->warmUntil());
    EXPECT_EQ(*tower->warmUntil() - left, ms(100 + 2900));
    EXPECT_EQ(host->dismissedNotices, 1);
}

TEST_F(TowerHoverTest, AfterAGraceTheNextTowerOpensAtTheSwapDwellWithinTheReentryWindow) {
    struct Case {
        std::int64_t afterDismissal;
        std::int64_t reentryWindow;
        std::int64_t opensAfter;
    };
    for (const Case& c :
         {Case{2000, 3000, 50}, Case{3000, 3000, 500}, Case{0, 100, 500}, Case{0, 50, 500}}) {
        SCOPED_TRACE(std::to_string(c.afterDismissal) + " ms after, window " +
                     std::to_string(c.reentryWindow));
        TearDown();
        panel = std::make_shared<RecordingTowerPanel>();
        host = std::make_shared<ScriptedTowerHost>();
        host->timing =
            HoverTowerTiming::make(std::nullopt, std::nullopt, std::nullopt, c.reentryWindow);
        SetUp();
        moveTo(onTerminal);
        executor.advanceBy(ms(500));
        ASSERT_TRUE(panel->shown);
        moveTo(away);
        executor.advanceBy(ms(100));
        ASSERT_FALSE(panel->shown);
        executor.advanceBy(ms(c.afterDismissal));

        moveTo(onOther);
        executor.advanceBy(ms(c.opensAfter - 1));
        EXPECT_FALSE(panel->shown);
        executor.advanceBy(ms(1));
        EXPECT_TRUE(panel->shown);
        EXPECT_EQ(tower->openGroupIdentity(), ItemIdentity{"group:app:org.other"});
    }
}

TEST_F(TowerHoverTest, AnotherGroupTakesOverAnOpenTowerAtTheSwapDwellWithoutAGrace) {
    moveTo(onTerminal);
    executor.advanceBy(ms(500));
    ASSERT_TRUE(panel->shown);
    moveTo(onOther);
    executor.advanceBy(ms(50));
    EXPECT_EQ(tower->openGroupIdentity(), ItemIdentity{"group:app:org.other"});
    EXPECT_EQ(panel->renderedTokens(), std::vector<std::string>{"window:org.other:50"});
    EXPECT_EQ(host->dismissedNotices, 0);
}

TEST_F(TowerHoverTest, AnotherApplicationsActivationClosesTheTowerAndEndsTheWarmPeriod) {
    tower->installFocusLossMonitors();
    moveTo(onTerminal);
    executor.advanceBy(ms(500));
    ASSERT_TRUE(panel->shown);

    desktop->activateApplication(20);
    executor.runUntilIdle();
    EXPECT_FALSE(panel->shown);
    EXPECT_FALSE(tower->warmUntil());
    EXPECT_EQ(host->activeMarks, 1);

    // With no tower open it only ends the warm period: the next tower dwells in full.
    moveTo(onTerminal);
    executor.advanceBy(ms(500));
    moveTo(away);
    executor.advanceBy(ms(100));
    ASSERT_TRUE(tower->warmUntil());
    desktop->activateApplication(10);
    executor.runUntilIdle();
    EXPECT_FALSE(tower->warmUntil());
    moveTo(onOther);
    executor.advanceBy(ms(50));
    EXPECT_FALSE(panel->shown);
}

TEST_F(TowerHoverTest, MonitorsAreInstalledOnceAndFeedTheCurrentPointer) {
    auto& monitors = platform::EventMonitors::shared();
    const auto local = monitors.localMonitorCount();
    const auto global = monitors.globalMonitorCount();
    tower->installPointerMoveMonitors();
    tower->installPointerMoveMonitors();
    EXPECT_EQ(monitors.localMonitorCount(), local + 1);
    EXPECT_EQ(monitors.globalMonitorCount(), global + 1);

    // The event's own place is ignored: the sample reads where the pointer is now.
    pointer = onTerminal;
    platform::Event moved;
    moved.type = platform::EventType::mouseMoved;
    moved.locationInWindow = away;
    monitors.filterLocal(moved);
    EXPECT_EQ(tower->dwellingGroup(), app.identity);

    tower->removeHoverMonitors();
    EXPECT_EQ(monitors.localMonitorCount(), local);
    EXPECT_EQ(monitors.globalMonitorCount(), global);

    // A coordinator that goes takes its monitors with it.
    tower->installPointerMoveMonitors();
    tower.reset();
    EXPECT_EQ(monitors.localMonitorCount(), local);
    EXPECT_EQ(monitors.globalMonitorCount(), global);
}

TEST_F(TowerHoverTest, TheDismissPollClosesATowerWhileThePointerRestsOutside) {
    moveTo(onTerminal);
    executor.advanceBy(ms(500));
    ASSERT_TRUE(panel->shown);
    // No motion at all: only the poll samples.
    pointer = away;
    executor.advanceBy(ms(16 + 100));
    EXPECT_FALSE(panel->shown);
    EXPECT_FALSE(tower->isDismissPollRunning());
}

} // namespace
} // namespace vorlane::tower_test
