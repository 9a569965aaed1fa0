// The pointer poll on virtual time, and the leave tracker over the bar's items.
#include "Vorlane/Chrome/BarLeaveTrackingView.h"
#include "Vorlane/Chrome/PointerPoll.h"

#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ExecutorFixture;

// Runs a repeating poll on a virtual clock to see when it ticks, restarts and dies, then sends
// mouse events through a small view tree with a tracker laid over its item. The poll tests share
// one pattern: start with a counting closure, move the fixture's executor forward, and compare the
// counts. The tracker tests build content, tracker and router in that order, and set the exit
// handler on the tracker directly. Time moves only when a test advances it, so the counts are
// exact.
class PointerPollTest : public ExecutorFixture {};

TEST_F(PointerPollTest, TicksOnItsFirstTurnThenEverySixteenMilliseconds) {
    PointerPoll poll(executor);
    std::vector<std::string> ticks;
    poll.start([&] { ticks.push_back(test_support::millisecondsSinceStart(executor)); });
    executor.runUntilIdle();
    executor.advanceBy(50ms);
    // The start counts as a tick at 0, so 50 ms hold four ticks; the fifth would fall due at 64.
    EXPECT_EQ(ticks, (std::vector<std::string>{"0", "16", "32", "48"}));
    EXPECT_TRUE(poll.isPolling());
}

TEST_F(PointerPollTest, StartedTwiceKeepsOneLoopAndTheFirstTick) {
    PointerPoll poll(executor);
    int first = 0;
    int second = 0;
    poll.start([&] { ++first; });
    poll.start([&] { ++second; });
    executor.advanceBy(32ms);
    // Ticks at 0, 16 and 32 make three, since an advance includes work due at its very end. The
    // second closure is dropped, not queued or swapped in.
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 0);
}

TEST_F(PointerPollTest, StopThenStartPollsTheNewTickAlone) {
    PointerPoll poll(executor);
    int first = 0;
    int second = 0;
    poll.start([&] { ++first; });
    executor.advanceBy(16ms);
    poll.stop();
    EXPECT_FALSE(poll.isPolling());
    poll.start([&] { ++second; });
    executor.advanceBy(32ms);
    EXPECT_EQ(first, 2);
    // The restart happens at 16 and ticks there at once, then at 32 and 48. Nothing of the old
    // loop's timing carries over.
    EXPECT_EQ(second, 3);
}

TEST_F(PointerPollTest, AReleasedPollTicksNoMoreAndLeavesNothingScheduled) {
    auto poll = std::make_unique<PointerPoll>(executor);
    int ticks = 0;
    poll->start([&] { ++ticks; });
    executor.advanceBy(16ms);
    // Destroyed while still polling, with no stop first, so the destructor alone has to end the
    // loop.
    poll.reset();
    executor.advanceBy(100ms);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(executor.nextDueTime().has_value());
}

// An item view that records the clicks it gets.
class ClickedView final : public platform::View {
public:
    using View::View;
    void mouseDown(const platform::MouseEvent&) override { ++clicks; }
    int clicks = 0;
};

TEST(BarLeaveTrackingViewTest, ClicksReachTheItemsBelowAndLeavingTheBarReportsOnce) {
    auto content = std::make_shared<platform::View>(platform::Rect{0, 0, 400, 50});
    auto item = std::make_shared<ClickedView>(platform::Rect{10, 5, 40, 40});
    content->addSubview(item);
    auto tracker = std::make_shared<BarLeaveTrackingView>(content->bounds());
    // Added after the item and covering the whole content, the tracker lies on top; the hit tests
    // below must look through it.
    content->addSubview(tracker);
    int exits = 0;
    tracker->onExit = [&] { ++exits; };

    platform::MouseRouter router(content);
    router.mouseMoved({{20, 20}});
    router.mouseDown({{20, 20}});
    router.mouseUp({{20, 20}});
    EXPECT_EQ(item->clicks, 1);
    EXPECT_EQ(content->hitTest({20, 20}), item.get());
    EXPECT_EQ(content->hitTest({300, 20}), content.get());
    EXPECT_EQ(exits, 0);

    // The content is 50 high, so y = 80 is outside the bar.
    router.mouseMoved({{300, 80}});
    EXPECT_EQ(exits, 1);
}

TEST(BarLeaveTrackingViewTest, TracksItsBoundsAfterAResizeAndIgnoresALeaveWithoutAHandler) {
    auto content = std::make_shared<platform::View>(platform::Rect{0, 0, 100, 50});
    auto tracker = std::make_shared<BarLeaveTrackingView>(content->bounds());
    tracker->setAutoresizingMask(platform::kViewWidthSizable | platform::kViewHeightSizable);
    content->addSubview(tracker);
    content->setFrame({0, 0, 400, 50});
    content->layoutSubtreeIfNeeded();
    ASSERT_EQ(tracker->trackingAreas().size(), 1U);
    EXPECT_EQ(tracker->trackingAreas().front().second, (platform::Rect{0, 0, 400, 50}));

    platform::MouseRouter router(content);
    // x = 350 lies outside the original width of 100, so this move enters only if the tracking
    // area followed the resize.
    router.mouseMoved({{350, 20}});
    router.mouseMoved({{350, 80}});
    int exits = 0;
    tracker->onExit = [&] { ++exits; };
    router.mouseMoved({{350, 20}});
    router.mouseMoved({{350, 80}});
    EXPECT_EQ(exits, 1);
}

} // namespace
} // namespace vorlane
