/*
 * Drives drags between two views of one panel, in from outside and out to another program, without
 * a real pointer. Scripted mouse events make the source view begin a session in the shared
 * DragController; a ScriptedDrag then moves over the panel's drop router, leaves it or drops. The
 * destination logs its calls in order and the source logs how sessions ended, and the tests
 * compare both. The operation that results depends on the destination's answer, on what the source
 * allows and on whether the drag crosses a program boundary.
 */
#include "Platform/UI/Drags.h"
#include "Platform/UI/Panel.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

class RecordingSource : public DragSource {
public:
    // Moving is allowed within the application but not outside it, and the tests on other programs
    // build on that difference.
    unsigned within = dragop::copy | dragop::move;
    unsigned outside = dragop::copy;
    // A list rather than a single value, so a session reported as ended twice would show.
    std::vector<unsigned> ended;
    Point endedAt;
    unsigned sourceOperationMask(DraggingContext context) override {
        return context == DraggingContext::withinApplication ? within : outside;
    }
    void draggingSessionEnded(Point at, unsigned operation) override {
        ended.push_back(operation);
        endedAt = at;
    }
};

class Destination : public View {
public:
    explicit Destination(Rect frame, unsigned answer) : View(frame), answer(answer) {
        // Takes both an item reference and file URLs, so the same view serves our own drags and
        // those from outside.
        registerForDraggedTypes({kBarItemRefType, kFileURLType});
    }
    // Public and read at each call, so a test can change the answer between drags.
    unsigned answer;
    std::vector<std::string> calls;
    std::vector<DraggingInfo> performed;
    unsigned draggingEntered(const DraggingInfo& info) override {
        // The sequence number goes into the log so that two drags entering the same view can be
        // told apart.
        calls.push_back("entered " + std::to_string(info.sequence));
        return answer;
    }
    unsigned draggingUpdated(const DraggingInfo&) override {
        calls.push_back("updated");
        return answer;
    }
    // The info comes as a pointer here, unlike in the other calls, and is not looked at.
    void draggingExited(const DraggingInfo*) override { calls.push_back("exited"); }
    bool performDragOperation(const DraggingInfo& info) override {
        calls.push_back("perform");
        performed.push_back(info);
        return true;
    }
    void draggingEnded(const DraggingInfo&) override { calls.push_back("ended"); }
};

// Starts a drag of an item reference when dragged, as the bar's item views do.
class DraggableView : public View {
public:
    using View::View;
    std::shared_ptr<RecordingSource> source = std::make_shared<RecordingSource>();
    std::vector<std::uint8_t> bytes{'{', '}'};
    void mouseDragged(const MouseEvent&) override {
        PasteboardItem item;
        item.setData(kBarItemRefType, bytes);
        item.fileURLs.push_back("file:///tmp/notes.txt");
        // `shared_from_this` needs the view to be owned by a shared_ptr already; a view created on
        // the stack would throw here.
        DragController::shared().beginDraggingSession(shared_from_this(), item, source,
                                                      std::nullopt);
    }
};

class DragTest : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        // Set before any view can begin a drag, and switched back in TearDown because the
        // controller is shared between tests.
        DragController::shared().setScripted(true);
        panel = std::make_unique<Panel>(PanelStyle{}, Rect{{0, 0}, {300, 40}});
        from = std::make_shared<DraggableView>(Rect{{0, 0}, {40, 40}});
        // The source covers x from 0 to 40 and the destination 100 to 140, so x = 50 lies over
        // neither and x = 110 over the destination.
        to = std::make_shared<Destination>(Rect{{100, 0}, {40, 40}}, dragop::move);
        panel->contentView()->addSubview(from);
        panel->contentView()->addSubview(to);
    }
    void TearDown() override {
        // Some tests finish with a drag still going. It is ended here while the panel and views
        // are still alive, so the next test starts without one.
        DragController::shared().endSession({}, dragop::none);
        DragController::shared().setScripted(false);
        panel.reset();
        ExecutorFixture::TearDown();
    }
    std::unique_ptr<Panel> panel;
    std::shared_ptr<DraggableView> from;
    std::shared_ptr<Destination> to;
};

TEST_F(DragTest, ABarItemDraggedBetweenOurViewsCarriesItsBytesAndMayMove) {
    // Differs from the view's default bytes, so finding it at the destination proves that this
    // drag's data was carried.
    from->bytes = {'{', '"', 'i', 'd', '"', '}'};
    ScriptedEvents(panel->windowNumber()).drag({10, 10}, {20, 10}, 1);
    ASSERT_TRUE(DragController::shared().isDragging());
    auto drag = ScriptedDrag::ofOurs();
    EXPECT_EQ(drag.moveTo(panel->dropRouter(), {50, 10}), dragop::none) << "nothing takes it here";
    // The destination answers move and the source allows copy or move within the application, so
    // move stands.
    EXPECT_EQ(drag.moveTo(panel->dropRouter(), {110, 10}), dragop::move);
    EXPECT_EQ(drag.moveTo(panel->dropRouter(), {120, 10}), dragop::move);
    EXPECT_EQ(drag.dropOn(panel->dropRouter(), {120, 10}, {120, 10}), dragop::move);
    ASSERT_EQ(to->performed.size(), 1u);
    EXPECT_EQ(to->performed[0].item.dataForType(kBarItemRefType), from->bytes);
    EXPECT_TRUE(to->performed[0].fromThisApplication);
    // Exactly one end, with the operation the drop settled on.
    EXPECT_EQ(from->source->ended, (std::vector<unsigned>{dragop::move}));
    EXPECT_FALSE(DragController::shared().isDragging());
    EXPECT_EQ(to->calls.size(), 5u); // entered, updated, updated (the drop), perform, ended
    EXPECT_EQ(to->calls.back(), "ended");
}

// A destination that lets clicks through to the views beneath it.
class ClickThroughDestination : public Destination {
public:
    using Destination::Destination;
    // Returning null makes ordinary hit testing pass the view by, so the router has to find drag
    // destinations in another way.
    View* hitTest(Point) override { return nullptr; }
};

TEST_F(DragTest, AnOverlayThatLetsClicksThroughStillTakesDrags) {
    // Covers the whole panel and is added last, so it lies above the other two views.
    auto overlay = std::make_shared<ClickThroughDestination>(Rect{{0, 0}, {300, 40}}, dragop::copy);
    panel->contentView()->addSubview(overlay);
    PasteboardItem item;
    item.fileURLs.push_back("file:///tmp/notes.txt");
    auto drag = ScriptedDrag::fromOutside(item, dragop::copy);
    EXPECT_EQ(drag.moveTo(panel->dropRouter(), {10, 10}), dragop::copy);
    EXPECT_EQ(overlay->calls,
              (std::vector<std::string>{"entered " +
                                        std::to_string(*panel->dropRouter().activeSequence())}));
    // A destination that hit-tests itself still wins where it lies.
    panel->contentView()->addSubview(to);
    // The default answer, move, would settle to none here because this drag offers copy alone.
    to->answer = dragop::copy;
    EXPECT_EQ(drag.moveTo(panel->dropRouter(), {110, 10}), dragop::copy);
    // Looking for the prefix at position 0 alone is a starts-with test; the sequence number after
    // it does not matter.
    EXPECT_EQ(to->calls.front().rfind("entered", 0), 0u);
    // Passing to another destination tells the former one that the drag has left it.
    EXPECT_EQ(overlay->calls.back(), "exited");
    // Hidden, it takes nothing.
    drag.leave(panel->dropRouter());
    // A fresh drag is used, so the result cannot come from a target remembered from the last one.
    overlay->setHidden(true);
    auto next = ScriptedDrag::fromOutside(item, dragop::copy);
    EXPECT_EQ(next.moveTo(panel->dropRouter(), {10, 10}), dragop::none);
}

TEST_F(DragTest, MoveIsNeverOfferedToOrAcceptedFromAnotherProgram) {
    struct Case {
        unsigned answer;
        unsigned offered;
        unsigned expected;
    };
    // A destination that asks for move gets copy if copy is on offer (first case) and none if only
    // move is (second case). Asking for both out of every operation still gives copy, and a link
    // that was not offered gives none.
    for (const auto& c : {Case{dragop::move, dragop::copy | dragop::move, dragop::copy},
                          Case{dragop::move, dragop::move, dragop::none},
                          Case{dragop::copy, dragop::copy | dragop::move, dragop::copy},
                          Case{dragop::copy | dragop::move, dragop::every, dragop::copy},
                          Case{dragop::link, dragop::copy, dragop::none}}) {
        to->answer = c.answer;
        PasteboardItem files;
        files.fileURLs.push_back("file:///tmp/a.txt");
        auto drag = ScriptedDrag::fromOutside(files, c.offered);
        EXPECT_EQ(drag.dropOn(panel->dropRouter(), {110, 10}), c.expected)
            << c.answer << " of " << c.offered;
    }
    // Our own drag released over another program: it may copy, never move.
    ScriptedEvents(panel->windowNumber()).drag({10, 10}, {20, 10}, 1);
    // The other program asks for move, but the source's outside mask allows copy alone, so the
    // session ends as a copy.
    ScriptedDrag::ofOurs().dropOutside({900, 500}, dragop::move);
    EXPECT_EQ(from->source->ended, (std::vector<unsigned>{dragop::copy}));
    EXPECT_EQ(from->source->endedAt, (Point{900, 500}));
    ScriptedEvents(panel->windowNumber()).drag({10, 10}, {20, 10}, 1);
    // With nothing allowed outside, even a requested copy ends as none; the source is still told
    // of the end.
    from->source->outside = dragop::none;
    ScriptedDrag::ofOurs().dropOutside({900, 500}, dragop::copy);
    EXPECT_EQ(from->source->ended.back(), dragop::none);
}

TEST_F(DragTest, AnOutsideDragThatLeavesIsEndedAndLeavesNothingForTheNext) {
    PasteboardItem files;
    files.fileURLs.push_back("file:///tmp/a.txt");
    auto first = ScriptedDrag::fromOutside(files, dragop::copy);
    first.moveTo(panel->dropRouter(), {110, 10});
    first.leave(panel->dropRouter());
    // Entered, exited, ended: for a drag from outside, leaving the window is also its end.
    ASSERT_EQ(to->calls.size(), 3u);
    EXPECT_EQ(to->calls[1], "exited");
    EXPECT_EQ(to->calls[2], "ended");
    EXPECT_FALSE(panel->dropRouter().activeSequence());

    // A drag whose end never came (no leave, no drop) is ended when the next one arrives.
    to->calls.clear();
    auto stale = ScriptedDrag::fromOutside(files, dragop::copy);
    // Enters but neither leaves nor drops, so the router still holds it when the next drag
    // arrives.
    stale.moveTo(panel->dropRouter(), {110, 10});
    auto next = ScriptedDrag::fromOutside(files, dragop::copy);
    next.moveTo(panel->dropRouter(), {110, 10});
    // Entered, exited and ended for the stale drag, then entered for the next: the old one is
    // closed before the new one begins.
    ASSERT_EQ(to->calls.size(), 4u);
    EXPECT_EQ(to->calls[1], "exited");
    EXPECT_EQ(to->calls[2], "ended");
    EXPECT_NE(to->calls[0], to->calls[3]) << "the next drag enters as a new one";
    next.leave(panel->dropRouter());

    // Our own drag that leaves a window goes on: it may come back.
    to->calls.clear();
    ScriptedEvents(panel->windowNumber()).drag({10, 10}, {20, 10}, 1);
    auto ours = ScriptedDrag::ofOurs();
    ours.moveTo(panel->dropRouter(), {110, 10});
    ours.leave(panel->dropRouter());
    // Entered and exited but not ended, because the session lives in the controller and may come
    // back to this window.
    EXPECT_EQ(to->calls.size(), 2u);
    EXPECT_TRUE(DragController::shared().isDragging());
}

TEST_F(DragTest, ADragAskedForInsideAnEventMonitorStartsOnTheNextTurn) {
    // Starts as true so that the check below fails if the monitor never runs.
    bool draggingInside = true;
    auto token = EventMonitors::shared().addLocalMonitor(
        eventMask(EventType::leftMouseDragged), [&](const Event& e) {
            PasteboardItem item;
            item.setString(kBarItemRefType, "{}");
            DragController::shared().beginDraggingSession(from, item, from->source, std::nullopt);
            // Read straight after the request, while the monitor is still running: the session
            // must not have begun yet.
            draggingInside = DragController::shared().isDragging();
            return std::optional<Event>(e);
        });
    ScriptedEvents script(panel->windowNumber());
    script.mouseDown({10, 10});
    Event dragged;
    dragged.type = EventType::leftMouseDragged;
    dragged.windowNumber = 0; // to no window: only the monitor sees it
    EventMonitors::shared().dispatch(dragged);
    EXPECT_FALSE(draggingInside);
    EXPECT_FALSE(DragController::shared().isDragging());
    // Runs the start that was put off; until then the controller reports no drag even after
    // `dispatch` has returned.
    executor.runUntilIdle();
    EXPECT_TRUE(DragController::shared().isDragging());
    token->dispose();
}

TEST(SettleOperationTest, PrefersCopyThenMoveWithinWhatIsAllowed) {
    // Both operations are in the answer and in what is allowed, so the order of preference decides
    // for copy.
    EXPECT_EQ(settleOperation(dragop::copy | dragop::move, dragop::every, true), dragop::copy);
    EXPECT_EQ(settleOperation(dragop::move, dragop::copy | dragop::move, true), dragop::move);
    // Answer and allowance have nothing in common, so the result is none rather than the nearest
    // allowed operation.
    EXPECT_EQ(settleOperation(dragop::move, dragop::copy, true), dragop::none);
    EXPECT_EQ(settleOperation(dragop::link, dragop::link, false), dragop::link);
    EXPECT_EQ(settleOperation(dragop::none, dragop::every, true), dragop::none);
}

} // namespace
} // namespace vorlane::platform
