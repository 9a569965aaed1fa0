// The coordinator's entry points: the coalescing window, the Space-change refreshes and the
// display flush, teardown, and the helpers the render steps share.
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Vorlane/Render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::iconItem;

// The manual executor's time, with a wall clock that can be stepped apart from it, as a clock
// change or a time-zone sync does.
class SteppedWallExecutor final : public platform::Executor {
public:
    // The wrapper owns no queue of its own. It holds a reference to the manual executor it is
    // given, so that executor has to outlive it.
    explicit SteppedWallExecutor(platform::ManualExecutor& inner) : inner_(inner) {}
    void post(std::function<void()> work) override { inner_.post(std::move(work)); }
    platform::MonotonicInstant now() const override { return inner_.now(); }
    // Only this reading moves with the step. now() still answers the inner monotonic time, so the
    // two clocks can disagree by any amount a test chooses.
    platform::WallInstant wallNow() const override { return inner_.wallNow() + wallStep; }

    // Zero makes the wall clock agree with the inner one. A negative value sets it back, a
    // positive one forward.
    platform::Duration wallStep{0};

protected:
    // Delayed work goes into the inner executor's queue, so advancing the manual executor also
    // runs what was scheduled through this one. The lambda holds a share of the slot, which keeps
    // it alive until its delay is over.
    void enqueue(platform::Duration delay,
                 std::shared_ptr<platform::detail::WorkSlot> slot) override {
        inner_.schedule(delay, [slot] { runSlot(*slot); });
    }

private:
    platform::ManualExecutor& inner_;
};

class RenderCoordinatorTest : public test_support::RenderFixture {
protected:
    // Counts resolutions on the host, so a refresh dropped before it resolves adds nothing. The
    // host keeps the count, which lets a test read it after the coordinator is gone.
    std::int64_t passes() const { return host->resolutionCount(); }
};

// The requests come at 0, 6, 12, 18 and 24 ms. The first finds no window open, so it refreshes at
// once and opens one. The other four fall inside that window and merge into a single pending
// refresh.
TEST_F(RenderCoordinatorTest, FiveCoalescedRequestsWithin30MsStartOneRefreshNowAndOneAtTheEnd) {
    for (int i = 0; i < 5; ++i) {
        coordinator->refreshCoalesced();
        executor.runUntilIdle();
        executor.advanceBy(6ms);
    }
    // The clock now reads 30 ms: one refresh has run, and the later requests are held as one
    // pending flag rather than as four refreshes.
    EXPECT_EQ(passes(), 1);
    EXPECT_TRUE(coordinator->coalescedRefreshPending());
    executor.advanceBy(70ms); // the window closes at 100 ms
    executor.runUntilIdle();
    EXPECT_EQ(passes(), 2);
    // The trailing refresh opened a new window with nothing pending.
    EXPECT_TRUE(coordinator->coalescingWindowOpen());
    EXPECT_FALSE(coordinator->coalescedRefreshPending());
    // This takes the clock to 200 ms, the end of the window the trailing refresh opened. Nothing
    // was asked for in it, so it closes without a third pass and the chain of windows ends.
    executor.advanceBy(100ms);
    executor.runUntilIdle();
    EXPECT_EQ(passes(), 2);
    EXPECT_FALSE(coordinator->coalescingWindowOpen());
}

TEST_F(RenderCoordinatorTest, ARefreshStartedAfterACoalescedRequestServesIt) {
    // The start's first refresh begins while a coalesced request (an icon lookup come back) waits
    // for its turn: that refresh reads what the request was for, and is not put aside for it.
    struct Case {
        const char* name;
        bool requestFirst;
        int passes;
        bool directRenders;
    };
    // A refresh that starts after the request can answer it, so the two cost one pass. A request
    // made after the refresh has started may be about something that refresh has already read, so
    // it needs a second pass of its own.
    for (const auto& c : {Case{"request, then refresh", true, 1, true},
                          Case{"refresh, then request", false, 2, true}}) {
        SCOPED_TRACE(c.name);
        // The host's count runs on through both cases, so each case compares the difference and
        // not the total.
        const auto before = passes();
        if (c.requestFirst) {
            coordinator->refreshCoalesced();
        }
        auto direct = coordinator->refresh();
        if (!c.requestFirst) {
            coordinator->refreshCoalesced();
        }
        executor.runUntilIdle();
        ASSERT_TRUE(direct.isReady());
        // Whichever came first, the directly started refresh renders and answers true. The
        // coalesced request does not cancel it.
        EXPECT_EQ(direct.result(), c.directRenders);
        EXPECT_EQ(passes() - before, c.passes);
        // Lets the window this case opened run out, so the next case starts with none open and its
        // request is not held back as a trailing one.
        executor.advanceBy(100ms);
        executor.runUntilIdle();
        EXPECT_FALSE(coordinator->coalescingWindowOpen());
    }
}

TEST_F(RenderCoordinatorTest, ASingleCoalescedRequestRefreshesOnceAndLeavesTheCoordinatorIdle) {
    coordinator->refreshCoalesced();
    executor.runUntilIdle();
    EXPECT_EQ(passes(), 1);
    executor.advanceBy(100ms);
    executor.runUntilIdle();
    // The window closed at 100 ms with nothing pending, so there is no trailing refresh. A second
    // pass here would mean that every lone request costs two.
    EXPECT_EQ(passes(), 1);
    EXPECT_FALSE(coordinator->coalescingWindowOpen());
}

TEST_F(RenderCoordinatorTest,
       ACoalescedRequestDuringADragIsDroppedWhileItsWindowStillOpensAndCloses) {
    // The drag stays active through the first window's close at 100 ms, so both the leading and
    // the trailing refresh meet it. It ends before the second window closes at 200 ms.
    drag->active = true;
    coordinator->refreshCoalesced();
    executor.runUntilIdle();
    EXPECT_TRUE(coordinator->coalescingWindowOpen());
    coordinator->refreshCoalesced();
    executor.advanceBy(100ms);
    executor.runUntilIdle();
    // The second request was pending, so the close started another (also dropped) refresh.
    drag->active = false;
    executor.advanceBy(100ms);
    executor.runUntilIdle();
    // A refresh dropped for a drag is not made up for later: the drag is over by now and still no
    // pass has run.
    EXPECT_EQ(passes(), 0);
    EXPECT_FALSE(coordinator->coalescingWindowOpen());
    EXPECT_FALSE(coordinator->coalescedRefreshPending());
}

TEST_F(RenderCoordinatorTest, AWindowWhoseCoordinatorIsGoneDoesNothing) {
    coordinator->refreshCoalesced();
    // The coordinator goes before the executor has run anything, so the queued refresh and the
    // window's close both come due without it. The 200 ms below reach past the 100 ms window.
    coordinator.reset();
    executor.advanceBy(200ms);
    executor.runUntilIdle();
    EXPECT_EQ(passes(), 0);
}

TEST_F(RenderCoordinatorTest, ASpaceChangeRefreshReturnsBeforeItRunsAndIsNeverFlushed) {
    // The capture has to be in place before the call, because the first two lines are written
    // while the call itself runs.
    const test_support::CapturedDebugLog log;
    coordinator->refreshFromSpaceChange();
    // The executor has not run yet, so these two tower steps happen inside the call, in this
    // order, ahead of the refresh it spawns.
    EXPECT_EQ(tower->events, (std::vector<std::string>{"clear warm", "dismiss"}));
    EXPECT_EQ(passes(), 0);
    executor.runUntilIdle();
    EXPECT_EQ(passes(), 1);
    // The refresh ran but nothing was flushed to the display. That is the difference from
    // commitSpaceChange, which flushes once.
    EXPECT_EQ(substrate->displays, 0);
    std::vector<std::string> order;
    for (const auto& line : log.lines) {
        if (line.find("[148] refreshFromSpaceChange") != std::string::npos) {
            // Cuts the line before its time, which the test does not compare. A line without " at
            // " gives npos, and substr then keeps it whole.
            order.push_back(line.substr(0, line.find(" at ")));
        }
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{
                  "[vorlane] [148] refreshFromSpaceChange start",
                  "[vorlane] [148] refreshFromSpaceChange end (task spawned, not awaited)",
                  "[vorlane] [148] refreshFromSpaceChange detached refresh() task started",
                  "[vorlane] [148] refreshFromSpaceChange detached refresh() task finished"}));
}

// The flush does not depend on the refresh: with the drag active no pass runs, yet the tower is
// cleared and the substrate is displayed once.
TEST_F(RenderCoordinatorTest, CommittingASpaceChangeDuringADragSkipsTheRefreshButFlushes) {
    const test_support::CapturedDebugLog log;
    drag->active = true;
    auto task = coordinator->commitSpaceChange();
    executor.runUntilIdle();
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(tower->events, (std::vector<std::string>{"clear warm", "dismiss"}));
    EXPECT_EQ(passes(), 0);
    EXPECT_EQ(substrate->displays, 1);
    // back() on an empty vector is undefined, so the test stops here if nothing was logged.
    ASSERT_FALSE(log.lines.empty());
    // The manual clock was never advanced, so the whole commit takes exactly 0 ms.
    EXPECT_NE(log.lines.back().find(", took 0 ms total"), std::string::npos) << log.lines.back();
}

TEST_F(RenderCoordinatorTest,
       CommittingASpaceChangeWaitsForTheRefreshAndReportsItsWholeMilliseconds) {
    const test_support::CapturedDebugLog log;
    // The delay is deliberately not a whole number of milliseconds: 40.7 ms shows whether the
    // report cuts or rounds.
    source->setDelay(std::chrono::microseconds(40'700));
    auto task = coordinator->commitSpaceChange();
    executor.runUntilIdle();
    // The source has not answered yet, so the commit is still waiting for its refresh. The call
    // that only spawns the refresh would have been finished by now.
    EXPECT_FALSE(task.isReady());
    executor.advanceBy(41ms);
    executor.runUntilIdle();
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(passes(), 1);
    EXPECT_EQ(substrate->displays, 1);
    EXPECT_NE(log.lines.back().find("[148] commitSpaceChange end at "), std::string::npos);
    // 40.7 ms is reported as 40, so the fraction is cut and not rounded up to 41. The time also
    // has to be read when the delayed work comes due, not at the end of the 41 ms advance.
    EXPECT_NE(log.lines.back().find(", took 40 ms total"), std::string::npos) << log.lines.back();
}

TEST_F(RenderCoordinatorTest, ElapsedTimesAreMeasuredOnTheMonotonicClockAcrossAWallClockStep) {
    const test_support::CapturedDebugLog log;
    SteppedWallExecutor stepped(executor);
    // A copy of the fixture's collaborators with only the executor exchanged, so the new
    // coordinator renders the same source through the same host and substrate.
    auto dependencies = coordinator->dependencies();
    dependencies.executor = &stepped;
    coordinator = RenderCoordinator::create(std::move(dependencies));
    source->setDelay(5ms);
    auto task = coordinator->commitSpaceChange();
    // Runs the commit up to its wait for the source, so the start times are taken before the wall
    // clock is moved.
    executor.runUntilIdle();
    // The wall clock goes back an hour while the refresh waits.
    stepped.wallStep = -std::chrono::hours(1);
    // Advancing the inner executor is enough, since the stepped one takes its time and its queue
    // from it.
    executor.advanceBy(5ms);
    executor.runUntilIdle();
    ASSERT_TRUE(task.isReady());
    // This line is searched for by its opening words because the commit writes its own end line
    // after it.
    const auto rendered = std::find_if(log.lines.begin(), log.lines.end(), [](const auto& line) {
        return line.starts_with("[vorlane] refresh rendered");
    });
    ASSERT_NE(rendered, log.lines.end());
    // On the wall clock the same span would come out as 5 ms less an hour, which is -3,599,995 ms.
    // Five shows that the monotonic clock was used.
    EXPECT_NE(rendered->find("resolution.resolve() took 5 ms"), std::string::npos) << *rendered;
    EXPECT_NE(log.lines.back().find(", took 5 ms total"), std::string::npos) << log.lines.back();
}

TEST_F(RenderCoordinatorTest, RefreshIfIdleAnswersFalseDuringADrag) {
    drag->active = true;
    auto refused = coordinator->refreshIfIdle();
    executor.runUntilIdle();
    // A refusal is an answer and not a wait: the task is finished while the drag is still going
    // on.
    ASSERT_TRUE(refused.isReady());
    EXPECT_FALSE(refused.result());
    EXPECT_EQ(passes(), 0);
    drag->active = false;
    // The refusal leaves nothing behind, so the same call succeeds as soon as the drag is over.
    auto accepted = coordinator->refreshIfIdle();
    executor.runUntilIdle();
    ASSERT_TRUE(accepted.isReady());
    EXPECT_TRUE(accepted.result());
}

TEST_F(RenderCoordinatorTest, TearDownEmptiesTheBarAndTheNextPassRebuildsEveryView) {
    source->setItems({iconItem("a", "window:a:1", ImageRef::systemSymbol("macwindow")),
                      iconItem("b", "window:b:1", ImageRef::systemSymbol("macwindow"))});
    ASSERT_TRUE(refresh());
    // Copied by value on purpose. The copy keeps the old views alive after the teardown, so a
    // rebuilt view cannot get an old one's address and pass for it in the comparisons below.
    const auto before = coordinator->itemViews();
    ASSERT_EQ(before.size(), 2u);
    coordinator->tearDown();
    EXPECT_TRUE(coordinator->itemViews().empty());
    // The drag overlay is not an item view and may stay in the container, so the check accepts it
    // as the last subview.
    EXPECT_TRUE(substrate->container->subviews().empty() ||
                substrate->container->subviews().back() == dragDestination);
    // The context the views were measured in and the settled extent go with the views, so the next
    // pass starts with neither.
    EXPECT_FALSE(coordinator->viewSet().measureContext());
    EXPECT_FALSE(coordinator->settled().contentExtent());
    ASSERT_TRUE(refresh());
    const auto& after = coordinator->itemViews();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NE(after[0], before[0]);
    EXPECT_NE(after[1], before[1]);
}

TEST_F(RenderCoordinatorTest, ACoordinatorIsNeverMadeWithoutTheCollaboratorsItCannotDoWithout) {
    const auto without = [&](auto clear) {
        // Each call takes a fresh copy, so a collaborator cleared for one check is still there for
        // the next and for the fixture's own coordinator.
        auto dependencies = coordinator->dependencies();
        clear(dependencies);
        return dependencies;
    };
    // The refusal comes from create itself as an exception, so no half-equipped coordinator ever
    // reaches a caller.
    EXPECT_THROW(RenderCoordinator::create(without([](auto& d) { d.renderOverrideStore.reset(); })),
                 std::invalid_argument);
    EXPECT_THROW(RenderCoordinator::create(without([](auto& d) { d.substrate.reset(); })),
                 std::invalid_argument);
    EXPECT_THROW(RenderCoordinator::create(without([](auto& d) { d.executor = nullptr; })),
                 std::invalid_argument);
    // The others may be absent: the bar still renders.
    auto bare = RenderCoordinator::create(without([](auto& d) {
        d.settings.reset();
        d.chrome.reset();
        d.focusRouter.reset();
        d.dragDestination.reset();
        d.chromeCoordinator.reset();
        d.towerController.reset();
        d.badgeKinds.reset();
        d.inputBindings.reset();
        d.images.reset();
    }));
    source->setItems({iconItem("a", "window:a:1", ImageRef::systemSymbol("macwindow"))});
    auto task = bare->refresh();
    executor.runUntilIdle();
    ASSERT_TRUE(task.isReady());
    EXPECT_TRUE(task.result());
    EXPECT_EQ(bare->itemViews().size(), 1u);
    // The other tests see this path clear and dismiss the tower. Here there is none, and the call
    // and its spawned refresh have to get through without it.
    bare->refreshFromSpaceChange();
    executor.runUntilIdle();
}

TEST_F(RenderCoordinatorTest,
       TheDefaultThicknessIsOneDefaultItemWithTheDefaultCrossPadOnBothSides) {
    EXPECT_EQ(RenderCoordinator::defaultThickness(), 36 + 2 * 4);
}

TEST_F(RenderCoordinatorTest, WithoutAHostTheBandSitsOnAHorizontalBarAndMainStartsAreXs) {
    coordinator->setHost({});
    // With no host to ask for an edge, the band falls back to the end side of a horizontal bar.
    // The remaining values are those in force while no setting has been stored.
    const auto band = coordinator->activeIndicatorBand();
    EXPECT_EQ(band.edge, (DockEdge{Orientation::horizontal, CrossSide::end}));
    EXPECT_EQ(band.thickness, 4);
    EXPECT_EQ(band.style, ActiveIndicatorStyle::dot);
    EXPECT_EQ(band.multiplicity, MultiplicityStyle::dots);
    EXPECT_EQ(coordinator->mainAxisStart({{3, 5}, {10, 10}}), 3);
    barHost->dockEdge = {Orientation::vertical, CrossSide::start};
    coordinator->setHost(barHost);
    // Counted from the top of a vertical bar, against y: the rectangle's top.
    EXPECT_EQ(coordinator->mainAxisStart({{3, 5}, {10, 10}}), -15);
    // These settings are stored after the host was set and after a band was already read. The next
    // call shows them, so the band is worked out anew and not kept.
    setChromeSetting("active-indicator-side", "toward-center");
    setChromeSetting("active-indicator-style", "bar");
    const auto read = coordinator->activeIndicatorBand();
    EXPECT_TRUE(read.towardCenter);
    EXPECT_EQ(read.style, ActiveIndicatorStyle::bar);
    EXPECT_EQ(read.edge, barHost->dockEdge);
}

TEST_F(RenderCoordinatorTest, RelayingOutTheIndicatorsRebandsOnlyTheViewsThatShowOne) {
    source->setItems({iconItem("a", "window:a:1", ImageRef::systemSymbol("macwindow"), "A"),
                      iconItem("b", "window:b:1", ImageRef::systemSymbol("macwindow"), "B")});
    ASSERT_TRUE(refresh());
    ASSERT_EQ(coordinator->itemViews().size(), 2u);
    auto& banded = *coordinator->itemViews()[0];
    auto& plain = *coordinator->itemViews()[1];
    // The bands are set by hand, one view with and one without, so the test does not depend on
    // which items a pass would mark as active.
    banded.activeIndicatorBand = coordinator->activeIndicatorBand();
    plain.activeIndicatorBand.reset();
    // The flags are cleared first, so a flag found set below can only come from the relayout.
    banded.setNeedsLayout(false);
    plain.setNeedsLayout(false);
    const auto passesBefore = passes();

    setChromeSetting("active-indicator-style", "bar");
    coordinator->relayoutActiveIndicators();
    ASSERT_TRUE(banded.activeIndicatorBand);
    EXPECT_EQ(banded.activeIndicatorBand->style, ActiveIndicatorStyle::bar);
    EXPECT_TRUE(banded.needsLayout());
    EXPECT_FALSE(plain.activeIndicatorBand) << "a view without a band is not given one";
    EXPECT_FALSE(plain.needsLayout());
    executor.runUntilIdle();
    EXPECT_EQ(passes(), passesBefore) << "no pass follows";
}

TEST_F(RenderCoordinatorTest, MainAxisInsetRectsLeaveOutTheOverlapsAndNeverGoNegative) {
    const platform::Size size{40, 30};
    // No overlap on either side gives no rectangle at all, rather than one that covers the full
    // size.
    EXPECT_EQ(coordinator->mainAxisInsetRect(0, 0, size), std::nullopt);
    // A leading overlap of 6 moves the start to x = 6 and leaves 40 - 6 = 34 of the width. The
    // height is untouched.
    EXPECT_EQ(coordinator->mainAxisInsetRect(6, 0, size), (platform::Rect{{6, 0}, {34, 30}}));
    // The overlaps add up to 60 on a width of 40. The length stops at 0 instead of becoming -20,
    // while the start still stands at the leading overlap of 30.
    EXPECT_EQ(coordinator->mainAxisInsetRect(30, 30, size), (platform::Rect{{30, 0}, {0, 30}}));
    barHost->dockEdge = {Orientation::vertical, CrossSide::end};
    // The trailing neighbour stands below on a vertical bar.
    EXPECT_EQ(coordinator->mainAxisInsetRect(0, 4, size), (platform::Rect{{0, 4}, {40, 26}}));
}

TEST_F(RenderCoordinatorTest, ViewExtentsPreferTheContainerSizesAndBoxExtentsNeverStoreATracker) {
    source->setItems({iconItem("a", "window:a:1", ImageRef::systemSymbol("macwindow"), "Ab")});
    setChromeSetting("hover-effect", "none");
    ASSERT_TRUE(refresh());
    auto& view = *coordinator->itemViews().front();
    // Both sizes are set at once to show which one wins: the granted container box comes first,
    // then the fold host's footprint, and a measurement only when neither is there.
    view.foldHostFootprint = platform::Size{90, 40};
    view.grantedContainerBox = platform::Size{120, 40};
    EXPECT_EQ(coordinator->viewExtent(view, 36), (platform::Size{120, 40}));
    view.grantedContainerBox.reset();
    EXPECT_EQ(coordinator->viewExtent(view, 36), (platform::Size{90, 40}));
    view.foldHostFootprint.reset();
    // Measured: the 36-point slot beside a 20-point label, 6 apart.
    EXPECT_EQ(coordinator->viewExtent(view, 36), (platform::Size{36, 36}));

    // A copy taken before the two measurements below, to compare the live trackers with
    // afterwards.
    const auto trackers = coordinator->viewSet().extentTrackers();
    FlexBox other;
    other.children.push_back(FlexChild{0, FlexContent::leaf(Leaf::label("Wide text"))});
    // Nine characters of ten points each make 90. The box is measured under the view's identity
    // although the view does not show it.
    EXPECT_EQ(coordinator->boxExtent(other, view.identity(), 36), (platform::Size{90, 14}));
    FlexBox another = other;
    another.gap = 3;
    coordinator->boxExtent(another, view.identity(), 36);
    // Neither a new tracker nor a changed one: the view's tracker still names the box from the
    // last pass. If a trial box were stored there, it would be taken for the one the view shows.
    EXPECT_EQ(coordinator->viewSet().extentTrackers().size(), trackers.size());
    EXPECT_EQ(coordinator->viewSet().extentTrackers().at(view.identity()).lastBox,
              trackers.at(view.identity()).lastBox);
}

// A crowded bar shows every item shrunk, so no extent tracker holds the resting box the sizing
// starts from: its size is kept beside the shrunk ones, measured again only when the box or the
// context it was measured in changes.
TEST_F(RenderCoordinatorTest, AnItemsRestingBoxIsMeasuredOnceUntilTheBoxOrItsContextChanges) {
    const ItemIdentity identity{"window:a:1"};
    FlexBox resting;
    resting.children.push_back(FlexChild{0, FlexContent::leaf(Leaf::label("Wide text"))});
    // Measured by the call that stores no tracker. It does not fill the resting sizes either, as
    // the first resting call below still has to measure.
    const platform::Size expected = coordinator->boxExtent(resting, identity, 36);
    const auto measured = [this] { return measure->count(); };

    auto before = measured();
    EXPECT_EQ(coordinator->restingBoxExtent(identity, false, resting, 36), expected);
    EXPECT_GT(measured(), before);
    before = measured();
    EXPECT_EQ(coordinator->restingBoxExtent(identity, false, resting, 36), expected);
    // An unchanged count means that the size came from the kept entry and no text was measured
    // again.
    EXPECT_EQ(measured(), before);
    // The shrunk sizes kept beside it stay.
    coordinator->shrunkBoxExtent(identity, false, resting, 20, 36);
    // Counted after the shrunk call, which may measure for itself, so only the resting lookup is
    // judged.
    before = measured();
    EXPECT_EQ(coordinator->restingBoxExtent(identity, false, resting, 36), expected);
    EXPECT_EQ(measured(), before);

    FlexBox wider = resting;
    wider.children.push_back(FlexChild{0, FlexContent::leaf(Leaf::label("More"))});
    before = measured();
    // One more child makes it another box under the same identity, so the kept size no longer
    // applies, and the result equals a direct measurement.
    const platform::Size widened = coordinator->restingBoxExtent(identity, false, wider, 36);
    EXPECT_GT(measured(), before);
    EXPECT_EQ(widened, coordinator->boxExtent(wider, identity, 36));
    before = measured();
    // The first box again, at an item size of 48 instead of 36. The size belongs to the context
    // too, so a box seen before is still measured anew.
    const platform::Size larger = coordinator->restingBoxExtent(identity, false, resting, 48);
    EXPECT_GT(measured(), before);
    EXPECT_EQ(larger, coordinator->boxExtent(resting, identity, 48));
}

// The reading order is given again when the views, their order or the content view that lists
// them changed, and only then: a pass that changed an item's look alone tells nothing new.
TEST_F(RenderCoordinatorTest, TheReadingOrderIsGivenAgainWhenTheViewsOrTheContentViewChange) {
    // The id alone decides the identity and the image only the look, so a case can change one
    // without the other.
    const auto item = [](const std::string& id, const char* image = "macwindow") {
        return iconItem(id, "window:" + id + ":1", ImageRef::systemSymbol(image));
    };
    source->setItems({item("a"), item("b")});
    ASSERT_TRUE(refresh());
    struct Case {
        const char* name;
        std::function<void()> change;
        bool toldAgain;
    };
    // The cases run in this order and each starts from the bar the one before it left, so moving
    // or removing one changes what the next one tests.
    const std::vector<Case> cases{
        {"an item's look changes",
         [&] {
             source->setItems({item("a", "folder"), item("b")});
         },
         false},
        {"another item takes the second place",
         [&] {
             // Still two items, so a comparison of the number of views would miss this change.
             source->setItems({item("a", "folder"), item("c")});
         },
         true},
        {"an item comes last",
         [&] {
             source->setItems({item("a", "folder"), item("c"), item("d")});
         },
         true},
        {"an item goes",
         [&] {
             source->setItems({item("a", "folder"), item("d")});
         },
         true},
        {"the look changes back",
         [&] {
             source->setItems({item("a"), item("d")});
         },
         false},
        {"the bar has another content view",
         [&] {
             // The first item's look changes along with the content view, which gives the pass
             // something to redraw. The first case shows that a look alone does not give the order
             // again, so the new content view is what does.
             substrate->content = std::make_shared<platform::View>();
             source->setItems({item("a", "folder"), item("d")});
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = substrate->accessibilityOrders;
        c.change();
        ASSERT_TRUE(refresh());
        EXPECT_EQ(substrate->accessibilityOrders, before + (c.toldAgain ? 1 : 0));
        const auto& views = coordinator->itemViews();
        // Checked in every case, told again or not: where the order was not given again, the list
        // from an earlier pass must still match the views. The vector is rebuilt because the two
        // lists hold different pointer types.
        EXPECT_EQ(substrate->accessibilityChildren,
                  std::vector<std::shared_ptr<platform::View>>(views.begin(), views.end()));
    }
}

TEST_F(RenderCoordinatorTest, AccessibilityChildrenFollowTheViewsAlongTheBar) {
    source->setItems({iconItem("a", "window:a:1", ImageRef::systemSymbol("macwindow")),
                      iconItem("b", "window:b:1", ImageRef::systemSymbol("macwindow"))});
    ASSERT_TRUE(refresh());
    const auto views = coordinator->itemViews();
    ASSERT_EQ(views.size(), 2u);
    ASSERT_EQ(substrate->accessibilityChildren.size(), 2u);
    EXPECT_EQ(substrate->accessibilityChildren[0], views[0]);
    // Moved by hand, the second view comes first in reading order.
    views[1]->setFrame({{1, 0}, {36, 36}});
    // The order is taken from where the views stand and not from their place in the list, so the
    // moved view now comes first.
    coordinator->updateAccessibilityOrder();
    EXPECT_EQ(substrate->accessibilityChildren[0], views[1]);
    EXPECT_EQ(substrate->container->accessibilityIdentifier(), "vorlane.bar");
    // The content view lists the items to assistive tools, so it is the one they find the bar by.
    EXPECT_EQ(substrate->content->accessibilityIdentifier(), "vorlane.bar");
}

} // namespace
} // namespace vorlane
