// The drag probes' fixture bar and drag on virtual time: the bar lists the given windows on its
// one Space, a point and a frame read along and across the bar on either orientation, the bar
// order follows the frames rather than the stored order, and a drag driven a callback at a time
// hands each callback the one item at its point with the anchor held until the end, and releases
// the anchor when it is dropped without ending.
#include "Vorlane/Controller/BarControllerProbeAccess.h"
#include "Vorlane/Input/BarDragDestinationView.h"
#include "Vorlane/Input/InputRouter.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Probes/Kit/DragProbeFixture.h"
#include "Vorlane/Probes/ProbeStoreRedirection.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "tests/Vorlane/Probes/Kit/ProbeKitTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorlane::probes {
namespace {

using platform::Point;
using platform::Rect;

class DragProbeFixtureTest : public test_support::ProbeKitSuite {
protected:
    // The bar is torn down and let go first, while the executor, screens and store overrides it
    // was built on are still in place; the suite's TearDown then drains the executor and clears
    // the overrides.
    void TearDown() override {
        if (bar.controller) {
            tearDownProbeBar(bar.controller);
        }
        bar = {};
        ProbeKitSuite::TearDown();
    }

    // Making the bar is a task, so settle steps virtual time until it finishes and throws if it
    // never does. ASSERT_NE returns from the function it stands in, which is why this one has to
    // return void.
    void build(std::vector<WindowInfo> windows) {
        bar = settle(makeFixtureBar(std::move(windows), stage()));
        ASSERT_NE(bar.controller, nullptr);
    }

    DragFixtureBar bar;
};

TEST_F(DragProbeFixtureTest, TheBarShowsTheGivenWindowsOnItsOneSpace) {
    build({makeDragProbeWindow("b", "B"), makeDragProbeWindow("a", "A")});
    EXPECT_EQ(bar.spaces->currentSpaceID, dragProbeSpaceID);
    ASSERT_EQ(bar.spaces->rosterBySpace.size(), 1u);
    EXPECT_EQ(bar.spaces->rosterBySpace.at(std::string(dragProbeSpaceID)), bar.windows->windows);
    const auto order = renderedBarOrder(*bar.controller);
    // A count of exactly 1 catches an item that is missing as well as one drawn twice. The short
    // name "a" given to makeDragProbeWindow appears in the bar as "probe.drag.a".
    EXPECT_EQ(std::count(order.begin(), order.end(), "probe.drag.a"), 1);
    EXPECT_EQ(std::count(order.begin(), order.end(), "probe.drag.b"), 1);
    EXPECT_NE(renderedItemView(*bar.controller, "probe.drag.a"), nullptr);
    EXPECT_EQ(renderedItemView(*bar.controller, "probe.drag.none"), nullptr);
    EXPECT_TRUE(probeSourceID(*bar.controller, "probe.drag.a"));
    EXPECT_FALSE(probeSourceID(*bar.controller, "probe.drag.none"));
}

TEST_F(DragProbeFixtureTest, TheBarOrderFollowsTheFramesNotTheStoredOrder) {
    build({makeDragProbeWindow("a", "A"), makeDragProbeWindow("b", "B")});
    const auto a = renderedItemView(*bar.controller, "probe.drag.a");
    const auto b = renderedItemView(*bar.controller, "probe.drag.b");
    ASSERT_TRUE(a && b);
    // Copied before the swap, since the next line overwrites the frame of "a".
    const Rect first = a->frame();
    a->setFrame(b->frame());
    b->setFrame(first);
    const auto order = renderedBarOrder(*bar.controller);
    // At least two, not exactly two: the bar may show other items, but the swapped pair must come
    // first.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "probe.drag.b");
    EXPECT_EQ(order[1], "probe.drag.a");
}

// The expected span lists the main start, the main length and the cross centre, in that order.
// pointAt3And7 is the point 3 along the bar and 7 across it.
struct AxisCase {
    bool vertical;
    Rect frame;
    BarAxisSpan span;
    Point pointAt3And7;
};

TEST(DragProbeAxisTest, AFrameAndAPointReadAlongAndAcrossTheBar) {
    const Rect frame{{10, 20}, {30, 50}};
    // The frame starts at (10, 20) and is 30 wide and 50 high. On a horizontal bar the main axis
    // is x: start 10, length 30, cross centre 20 + 50 / 2 = 45. On a vertical one it is y: start
    // 20, length 50, cross centre 10 + 30 / 2 = 25. The point likewise swaps from (3, 7) to (7,
    // 3).
    const std::vector<AxisCase> cases = {
        {false, frame, {10, 30, 45}, {3, 7}},
        {true, frame, {20, 50, 25}, {7, 3}},
    };
    for (const auto& c : cases) {
        const auto span = barAxisSpan(c.vertical, c.frame);
        EXPECT_EQ(span.mainMin, c.span.mainMin) << c.vertical;
        EXPECT_EQ(span.mainLength, c.span.mainLength) << c.vertical;
        EXPECT_EQ(span.crossCentre, c.span.crossCentre) << c.vertical;
        EXPECT_EQ(span.mainMax(), c.span.mainMin + c.span.mainLength) << c.vertical;
        EXPECT_EQ(span.mainCentre(), c.span.mainMin + c.span.mainLength / 2) << c.vertical;
        EXPECT_EQ(barPoint(c.vertical, 3, 7), c.pointAt3And7) << c.vertical;
    }
}

TEST_F(DragProbeFixtureTest, ADragHandsEachCallbackTheItemAtItsPointAndHoldsTheAnchorUntilItsEnd) {
    build({makeDragProbeWindow("a", "A"), makeDragProbeWindow("b", "B")});
    const auto destination = BarControllerProbeAccess::dragDestination(*bar.controller);
    const auto router = BarControllerProbeAccess::programInputRouter(*bar.controller);
    ASSERT_TRUE(destination && router);
    std::vector<std::string> calls;
    // Writes one line per callback: its name, the items as source/token, the point if there is
    // one, and the anchor. The anchor is read from the router during the callback, so a line shows
    // what was held at that moment and not afterwards.
    const auto note = [&](const std::string& what, const std::vector<DroppedItemRef>& items,
                          std::optional<Point> point) {
        std::string line = what;
        for (const auto& item : items) {
            line += " " + item.sourceID + "/" + item.identity.token;
        }
        if (point) {
            line +=
                " (" + std::to_string(int(point->x)) + "," + std::to_string(int(point->y)) + ")";
        }
        const auto& anchor = router->dragSession().itemDragAnchorIdentity;
        calls.push_back(line + " anchor=" + (anchor ? anchor->token : "none"));
    };
    destination->onDragEnter = [&](auto, std::vector<DroppedItemRef> items, auto, Point point) {
        note("enter", items, point);
        return 1u;
    };
    destination->onDragMove = [&](auto, std::vector<DroppedItemRef> items, auto, Point point) {
        note("move", items, point);
        return 1u;
    };
    // Listens for a drop only to show that none comes: the expected calls below have no "drop"
    // line.
    destination->onDrop = [&](auto, std::vector<DroppedItemRef> items, auto, Point point) {
        note("drop", items, point);
        return true;
    };
    destination->onDragExit = [&] { note("exit", {}, std::nullopt); };
    destination->onDragEnd = [&](Point point) { note("end", {}, point); };
    {
        ProbeItemDrag drag(bar.controller, DroppedItemRef{"source", ItemIdentity{"probe.drag.b"}},
                           "group:usergroup:anchor");
        drag.enter({1, 2});
        drag.move({3, 4});
        drag.exit();
        // Leaving the bar does not finish the drag, so the anchor stays held until end.
        EXPECT_FALSE(drag.ended());
        drag.end({5, 6});
        EXPECT_TRUE(drag.ended());
    }
    const std::string item = " source/probe.drag.b";
    // The "end" line still carries the anchor while the check after it finds none, so the anchor
    // is released only once onDragEnd has been called. Clearing it earlier would leave that
    // callback without it.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "enter" + item + " (1,2) anchor=group:usergroup:anchor",
                         "move" + item + " (3,4) anchor=group:usergroup:anchor",
                         "exit anchor=group:usergroup:anchor",
                         "end (5,6) anchor=group:usergroup:anchor",
                     }));
    EXPECT_FALSE(router->dragSession().itemDragAnchorIdentity);

    // One that is let go without an end still gives the anchor back.
    {
        ProbeItemDrag drag(bar.controller, DroppedItemRef{"source", ItemIdentity{"probe.drag.a"}},
                           "probe.drag.a");
        // Held from construction on, before any enter. Leaving the block destroys the drag, and
        // that alone must clear the anchor.
        EXPECT_TRUE(router->dragSession().itemDragAnchorIdentity);
    }
    EXPECT_FALSE(router->dragSession().itemDragAnchorIdentity);
}

} // namespace
} // namespace vorlane::probes
