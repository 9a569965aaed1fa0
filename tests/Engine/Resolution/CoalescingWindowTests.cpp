// Closing the coalescing window: one flush for everything noted since the last close.
#include "tests/Engine/Resolution/ResolutionHostTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::HostFixture;
using test_support::ScriptedDecoration;
using test_support::sourceItem;

TEST(CoalescingWindow, ManySignalsOfOneSourceMakeOnePollAndOneFinish) {
    HostFixture f;
    f.add("A", false, {sourceItem("a", "tok.a")});
    auto other = f.add("B", false, {sourceItem("b", "tok.b")});
    for (int i = 0; i < 3; ++i) {
        f.host->sources().signal("A");
    }
    f.close();
    EXPECT_EQ(f.host->pollCount("A"), 1);
    EXPECT_EQ(f.host->pollCount("B"), 0) << "only signalled sources are polled";
    EXPECT_EQ(f.host->resolutionCount(), 1);
    EXPECT_TRUE(f.host->pendingSignals().empty());
    // B was never polled, so only A's item is laid out.
    EXPECT_EQ(f.layout->calls.back().size(), 1u);
}

// Parked work only flushes when someone closes the window, so whoever drives refreshes is told.
TEST(CoalescingWindow, NewlyParkedWorkIsAnnouncedOnce) {
    HostFixture f;
    f.add("A", false, {sourceItem("a", "tok.a")});
    auto mark = std::make_shared<ScriptedDecoration>("ext.mark", ItemFilter{}, "*");
    const auto decoration = f.host->decorations().registerDecoration(mark);
    int announced = 0;
    auto subscription = f.host->onPendingWork([&] { ++announced; });

    f.host->sources().signal("A");
    f.host->sources().signal("A");
    f.host->sources().signal("unknown");
    EXPECT_EQ(announced, 1) << "the second signal of A is parked already";
    f.host->invalidateDecoration("ext.mark");
    f.host->invalidateDecoration("ext.unknown");
    EXPECT_EQ(announced, 2);

    f.close();
    f.host->sources().signal("A");
    EXPECT_EQ(announced, 3) << "after a close, a signal is new again";

    subscription->dispose();
    f.close();
    f.host->sources().signal("A");
    EXPECT_EQ(announced, 3);
}

TEST(CoalescingWindow, ClosingWithNothingPendingChangesNothing) {
    HostFixture f;
    f.add("A", false);
    f.close();
    EXPECT_EQ(f.host->resolutionCount(), 0);
    EXPECT_EQ(f.host->pollCount("A"), 0);
    EXPECT_TRUE(f.layout->calls.empty());
}

TEST(CoalescingWindow, AnInvalidatedDecorationRedecoratesWithoutPolling) {
    HostFixture f;
    auto a = f.add("A", false, {sourceItem("a", "tok.a")});
    f.resolve();
    auto mark = std::make_shared<ScriptedDecoration>("ext.mark", ItemFilter{}, "*");
    const auto token = f.host->decorations().registerDecoration(mark);
    a->setItems({sourceItem("changed", "tok.changed")});
    f.host->invalidateDecoration("ext.mark");
    f.close();
    EXPECT_EQ(f.host->pollCount("A"), 1);
    EXPECT_EQ(f.host->resolutionCount(), 2);
    EXPECT_TRUE(f.host->pendingDecorationRefresh().empty());
    // Recomputed from the items the last poll left.
    ASSERT_TRUE(f.host->decoratedAttributesByID().contains("a"));
    EXPECT_EQ(f.host->decoratedAttributesByID().at("a").label, "*");
}

// A close answers nothing, so whoever draws after it reads what it laid out from the host.
TEST(CoalescingWindow, TheSlotsOfTheLastFlushOrPassAreKept) {
    HostFixture f;
    auto a = f.add("A", false, {sourceItem("a", "tok.a")});
    f.add("L", false, {sourceItem("l", "tok.l", "launchers")});
    EXPECT_TRUE(f.host->lastSlots().empty()) << "nothing laid out yet";
    EXPECT_EQ(f.resolve(), f.host->lastSlots());

    a->setItems({sourceItem("a", "tok.a"), sourceItem("a2", "tok.a2")});
    f.host->sources().signal("A");
    f.close();
    EXPECT_EQ(f.host->lastSlots(),
              (std::vector<ResolvedSlot>{
                  {"a", "primary", 0}, {"a2", "primary", 1}, {"l", "launchers", 0}}));
}

TEST(CoalescingWindow, ASignalledReaderGetsTheOrderOfTheCurrentItemsOfTheOthers) {
    HostFixture f;
    auto plain = f.add("A", false, {sourceItem("a", "tok.a")});
    auto unsignalled = f.add("B", false, {sourceItem("b", "tok.b")});
    auto reader = f.add("R", true);
    f.resolve();
    plain->setItems({sourceItem("a-new", "tok.a-new")});
    f.host->sources().signal("R");
    f.close();
    ASSERT_EQ(reader->ordersSeen.size(), 2u);
    // A was not signalled, so its last items stand.
    EXPECT_EQ(test_support::idsOf(reader->ordersSeen[1]), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(f.host->pollCount("A"), 1);

    f.host->sources().signal("A");
    f.close();
    EXPECT_EQ(f.host->pollCount("A"), 2);
    EXPECT_EQ(reader->ordersSeen.size(), 2u) << "signalling a non-reader re-polls no reader";
}

TEST(CoalescingWindow, AResolveBetweenSignalAndCloseLeavesTheSignalPending) {
    HostFixture f;
    f.add("A", false);
    f.host->sources().signal("A");
    f.resolve();
    EXPECT_EQ(f.host->pollCount("A"), 1);
    f.close();
    EXPECT_EQ(f.host->pollCount("A"), 2);
}

TEST(CoalescingWindow, ASourceDisposedAfterItsSignalIsNotPolled) {
    HostFixture f;
    auto a = f.add("A", false);
    f.host->sources().signal("A");
    f.tokens[0]->dispose();
    f.close();
    EXPECT_TRUE(a->ordersSeen.empty());
    EXPECT_EQ(f.host->resolutionCount(), 1);
}

TEST(CoalescingWindow, OverlappingClosesNeverFlushTheSameSignalTwice) {
    HostFixture f;
    auto a = f.add("A", false);
    a->setDelay(10ms);
    f.add("B", false);
    f.host->sources().signal("A");
    auto first = f.window->closeWindow();
    f.executor.runUntilIdle();
    EXPECT_TRUE(f.host->pendingSignals().empty()) << "emptied before the first await";
    f.host->sources().signal("B");
    auto second = f.window->closeWindow();
    f.settle();
    ASSERT_TRUE(first.isReady());
    ASSERT_TRUE(second.isReady());
    EXPECT_EQ(f.host->pollCount("A"), 1);
    EXPECT_EQ(f.host->pollCount("B"), 1);
    EXPECT_EQ(f.host->resolutionCount(), 2);
}

TEST(CoalescingWindow, AHostDroppedByItsOwnersMidCloseStillFinishesTheFlush) {
    HostFixture f;
    auto a = f.add("A", false, {sourceItem("a", "tok.a")});
    a->setDelay(10ms);
    f.host->sources().signal("A");
    auto flush = f.window->closeWindow();
    const std::weak_ptr<ResolutionHost> host = f.host;
    const std::weak_ptr<CoalescingWindow> window = f.window;
    f.host.reset();
    f.window.reset();
    EXPECT_FALSE(host.expired()) << "a flush already running keeps its host";
    f.settle();
    ASSERT_TRUE(flush.isReady());
    EXPECT_NO_THROW(flush.result());
    EXPECT_EQ(a->ordersSeen.size(), 1u);
    ASSERT_EQ(f.layout->calls.size(), 2u) << "the provisional order, then the finish";
    EXPECT_EQ(test_support::idsOf(f.layout->calls.back()), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(host.expired());
    EXPECT_TRUE(window.expired());
}

TEST(CoalescingWindow, AWindowWithoutAHostDoesNothing) {
    platform::ManualExecutor executor;
    platform::setMainExecutor(&executor);
    CoalescingWindow window;
    auto flush = window.closeWindow();
    EXPECT_TRUE(flush.isReady());
    platform::setMainExecutor(nullptr);
}

} // namespace
} // namespace vorlane
