// The scroll view: what it shows of its document, the wheel from a view inside it, and its knob.
#include "Platform/UI/Events.h"
#include "Platform/UI/ScrollView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vorlane::platform {
namespace {

Event wheel(double lines, bool precise = false) {
    Event event;
    event.type = EventType::scrollWheel;
    event.scrollingDeltaY = lines;
    event.hasPreciseScrollingDeltas = precise;
    return event;
}

TEST(ScrollViewTest, ShowsTheDocumentFromAPointKeptInsideIt) {
    auto scroll = std::make_shared<ScrollView>(Rect{{0, 0}, {100, 50}});
    auto document = std::make_shared<View>(Rect{{0, 0}, {100, 200}});
    scroll->setDocumentView(document);
    EXPECT_EQ(document->superview(), scroll->contentView().get());
    EXPECT_TRUE(scroll->contentView()->layer()->model().masksToBounds);
    struct Case {
        Point asked;
        Point shown;
    };
    const std::vector<Case> cases{
        {{0, 150}, {0, 150}}, {{0, 400}, {0, 150}}, {{0, -20}, {0, 0}}, {{30, 60}, {0, 60}}};
    for (const Case& c : cases) {
        scroll->scrollToPoint(c.asked);
        EXPECT_EQ(scroll->visibleOrigin(), c.shown) << c.asked.y;
        EXPECT_EQ(document->frame().origin, (Point{-c.shown.x, -c.shown.y})) << c.asked.y;
    }
}

TEST(ScrollViewTest, TheWheelOverAViewInsideTheDocumentScrollsIt) {
    auto scroll = std::make_shared<ScrollView>(Rect{{0, 0}, {100, 50}});
    auto document = std::make_shared<View>(Rect{{0, 0}, {100, 200}});
    auto row = std::make_shared<View>(Rect{{0, 150}, {100, 30}});
    document->addSubview(row);
    scroll->setDocumentView(document);
    scroll->scrollToPoint({0, 150});
    // Scrolling down shows what lies below: lines of ten points.
    row->scrollWheel(wheel(-3));
    EXPECT_EQ(scroll->visibleOrigin(), (Point{0, 120}));
    row->scrollWheel(wheel(12.5, true));
    EXPECT_EQ(scroll->visibleOrigin(), (Point{0, 132.5}));
    row->scrollWheel(wheel(100));
    EXPECT_EQ(scroll->visibleOrigin(), (Point{0, 150}));
}

TEST(ScrollViewTest, TheKnobFollowsTheClipAndHidesWhileTheDocumentFits) {
    auto scroll = std::make_shared<ScrollView>(Rect{{0, 0}, {100, 50}});
    scroll->setHasVerticalScroller(true);
    scroll->setAutohidesScrollers(true);
    auto document = std::make_shared<View>(Rect{{0, 0}, {100, 200}});
    scroll->setDocumentView(document);
    const auto& knob = scroll->verticalKnob();
    scroll->scrollToPoint({0, 150});
    EXPECT_FALSE(knob->isHidden());
    // At the top the knob stands at the top of its track; at the bottom, at the bottom.
    EXPECT_DOUBLE_EQ(knob->frame().maxY(), 48);
    scroll->scrollToPoint({0, 0});
    EXPECT_DOUBLE_EQ(knob->frame().minY(), 2);

    document->setFrame({{0, 0}, {100, 40}});
    scroll->reflectScrolledClipView();
    EXPECT_TRUE(knob->isHidden());
}

} // namespace
} // namespace vorlane::platform
