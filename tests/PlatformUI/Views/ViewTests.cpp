/*
 * Exercises views, their geometry, mouse routing, two controls and view animations without a real
 * window. Small subclasses make the results visible: recording views append the calls they receive
 * to a log that the test compares in order, and a fake host gives the window's place on the screen
 * and counts redraw requests. Mouse tests build a tree, hand its root to a router and feed it
 * points by hand. The animation test moves time through the fixture's executor instead of
 * sleeping. Logs and hosts are declared before the views that refer to them, and so outlive them.
 */
#include "Platform/UI/AnimationDriver.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Transaction.h"
#include "Platform/UI/View.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

std::shared_ptr<View> makeView(Rect frame) {
    return std::make_shared<View>(frame);
}

TEST(ViewTreeTest, AddingAnExistingChildMovesItToTheFrontAndRemovingTwiceIsHarmless) {
    auto root = makeView({{0, 0}, {100, 100}});
    auto a = makeView({{0, 0}, {10, 10}});
    auto b = makeView({{0, 0}, {10, 10}});
    root->addSubview(a);
    root->addSubview(b);
    // Already a child, so the count stays 2 and only the order changes, from a, b to b, a. The end
    // of the list is the front.
    root->addSubview(a);
    ASSERT_EQ(root->subviews().size(), 2u);
    EXPECT_EQ(root->subviews().back(), a);
    // The layers follow the views' order.
    EXPECT_EQ(root->layer()->sublayers().back(), a->layer());

    a->removeFromSuperview();
    // The second call finds no superview and must leave root's lists as they are.
    a->removeFromSuperview();
    EXPECT_EQ(a->superview(), nullptr);
    EXPECT_EQ(root->subviews().size(), 1u);
    EXPECT_EQ(root->layer()->sublayers().size(), 1u);

    auto other = makeView({{0, 0}, {10, 10}});
    // b still belongs to root here: adding it elsewhere also takes it out of its old parent.
    other->addSubview(b);
    EXPECT_TRUE(root->subviews().empty());
    // other is b's superview by now, so this would close a loop in the tree.
    EXPECT_THROW(b->addSubview(other), std::invalid_argument);
}

// Answers no view, so the search falls through to whatever lies behind it.
class PassThroughView : public View {
public:
    using View::View;
    View* hitTest(Point) override { return nullptr; }
};

TEST(ViewHitTestTest, FindsTheFrontmostVisibleViewAndFallsThroughViewsAnsweringNone) {
    auto root = makeView({{0, 0}, {100, 100}});
    auto back = makeView({{10, 10}, {50, 50}});
    auto front = makeView({{20, 20}, {50, 50}});
    // Frontmost and as large as root, so it would swallow every point below if its null answer
    // ended the search.
    auto overlay = std::make_shared<PassThroughView>(Rect{{0, 0}, {100, 100}});
    auto inner = makeView({{5, 5}, {10, 10}}); // inside back: (15..25) in root
    root->addSubview(back);
    back->addSubview(inner);
    root->addSubview(front);
    root->addSubview(overlay);

    struct Case {
        Point point;
        View* expected;
    };
    // At (30, 30) both back (10 to 60) and front (20 to 70) contain the point, and the later
    // sibling wins. (12, 12) is in back but short of inner, which begins at 15. At (90, 5) only
    // the overlay covers root, so root itself answers; (150, 5) is outside root.
    for (const auto& c :
         {Case{{30, 30}, front.get()}, Case{{15, 15}, inner.get()}, Case{{12, 12}, back.get()},
          Case{{90, 5}, root.get()}, Case{{150, 5}, nullptr}}) {
        EXPECT_EQ(root->hitTest(c.point), c.expected) << c.point.x << "," << c.point.y;
    }
    front->setHidden(true);
    // Past inner's far edge at 25, so back itself answers once front is hidden.
    EXPECT_EQ(root->hitTest({30, 30}), back.get());
}

class FakeHost : public ViewHost {
public:
    Rect frame{{100, 200}, {300, 50}};
    int displays = 0;
    Rect frameInScreen() const override { return frame; }
    double backingScale() const override { return 2.0; }
    void viewNeedsDisplay() override { ++displays; }
};

TEST(ViewGeometryTest, ConvertsThroughScaledBoundsToTheWindowAndTheScreen) {
    FakeHost host;
    auto root = makeView({{0, 0}, {300, 50}});
    root->setHost(&host);
    auto box = makeView({{10, 20}, {40, 20}});
    box->setBounds({{0, 0}, {20, 10}}); // content drawn twice as large
    auto child = makeView({{5, 5}, {4, 4}});
    root->addSubview(box);
    box->addSubview(child);

    // The child's (1, 1) is (6, 6) in box's bounds. Bounds of 20 by 10 in a frame of 40 by 20
    // double that to (12, 12), and box's origin makes it (22, 32).
    EXPECT_EQ(child->convertToWindow(Point{1, 1}), (Point{10 + 2 * 6, 20 + 2 * 6}));
    EXPECT_EQ(child->convertFromWindow(Point{22, 32}), (Point{1, 1}));
    // The size is scaled along with the origin: 4 by 4 becomes 8 by 8.
    EXPECT_EQ(child->convertToWindow(Rect{{0, 0}, {4, 4}}), (Rect{{20, 30}, {8, 8}}));
    // The screen adds the host's origin: 22 + 100 and 32 + 200.
    EXPECT_EQ(child->convertToScreen(Point{1, 1}), (Point{122, 232}));
    EXPECT_EQ(child->convertFromScreen(Point{122, 232}), (Point{1, 1}));
    EXPECT_EQ(child->convertToScreen(Rect{{0, 0}, {4, 4}}), (Rect{{120, 230}, {8, 8}}));
    // Hit testing undoes the same scaling: (21, 31) is (5.5, 5.5) in box's bounds, inside the
    // child's 5 to 9. Unscaled it would be (11, 11) and miss.
    EXPECT_EQ(root->hitTest({21, 31}), child.get());

    auto loose = makeView({{0, 0}, {1, 1}});
    // Without a host there is no place on the screen, so the result is empty rather than a point.
    EXPECT_FALSE(loose->convertToScreen(Point{0, 0}));

    // Building the tree may have asked for redraws too, so only the rise after this count matters.
    const int before = host.displays;
    child->setAlpha(0.5);
    EXPECT_GT(host.displays, before);
}

TEST(ViewGeometryTest, AutoresizingSharesTheChangeAmongTheFlexibleParts) {
    struct Case {
        unsigned mask;
        Rect expected; // after the superview grows from 100x100 to 200x150
    };
    const Rect start{{10, 20}, {30, 40}}; // right margin 60, top margin 40
    // The superview grows by 100 across and 50 up, shared in proportion to the flexible parts'
    // sizes. With both side margins flexible, 10 and 60 make 70, so the left one gains 100 * 10 /
    // 70. Height and top margin are 40 each, so the height gains 25. A single flexible part takes
    // the whole change.
    for (const auto& c : {
             Case{kViewNotSizable, start},
             Case{kViewWidthSizable, {{10, 20}, {130, 40}}},
             Case{kViewMinXMargin, {{110, 20}, {30, 40}}},
             Case{kViewMinXMargin | kViewMaxXMargin, {{10 + 100.0 * 10 / 70, 20}, {30, 40}}},
             Case{kViewHeightSizable | kViewMaxYMargin, {{10, 20}, {30, 40 + 50.0 * 40 / 80}}},
             Case{kViewMinYMargin, {{10, 70}, {30, 40}}},
         }) {
        auto parent = makeView({{0, 0}, {100, 100}});
        auto child = makeView(start);
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        parent->setFrame({{0, 0}, {200, 150}});
        const Rect got = child->frame();
        EXPECT_NEAR(got.origin.x, c.expected.origin.x, 1e-9) << "mask " << c.mask;
        EXPECT_NEAR(got.origin.y, c.expected.origin.y, 1e-9) << "mask " << c.mask;
        EXPECT_NEAR(got.size.width, c.expected.size.width, 1e-9) << "mask " << c.mask;
        EXPECT_NEAR(got.size.height, c.expected.size.height, 1e-9) << "mask " << c.mask;
    }
}

// Logs layout and mouse calls under the view's name. The mouse handlers do not call View's own, so
// an event stops at the first recording view it reaches instead of going on to the superview.
class RecordingView : public View {
public:
    RecordingView(Rect frame, std::string name, std::vector<std::string>& log)
        : View(frame), name_(std::move(name)), log_(log) {}
    void layout() override { log_.push_back("layout " + name_); }
    void mouseDown(const MouseEvent&) override { log_.push_back("down " + name_); }
    void mouseDragged(const MouseEvent&) override { log_.push_back("dragged " + name_); }
    void mouseUp(const MouseEvent&) override { log_.push_back("up " + name_); }
    void mouseEntered(const MouseEvent&) override { log_.push_back("entered " + name_); }
    void mouseExited(const MouseEvent&) override { log_.push_back("exited " + name_); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

TEST(ViewLayoutTest, LaysOutOnlyViewsThatNeedItParentsFirst) {
    std::vector<std::string> log;
    auto root = std::make_shared<RecordingView>(Rect{{0, 0}, {100, 100}}, "root", log);
    auto child = std::make_shared<RecordingView>(Rect{{0, 0}, {10, 10}}, "child", log);
    auto other = std::make_shared<RecordingView>(Rect{{0, 0}, {10, 10}}, "other", log);
    root->addSubview(child);
    root->addSubview(other);
    root->layoutSubtreeIfNeeded();
    // Whatever the first pass over the new views logged does not count.
    log.clear();
    // Marked before root, so the expected order can only come from the walk down the tree. other
    // stays unmarked and must not appear.
    child->setNeedsLayout(true);
    root->setNeedsLayout(true);
    root->layoutSubtreeIfNeeded();
    EXPECT_EQ(log, (std::vector<std::string>{"layout root", "layout child"}));
    log.clear();
    // A pass clears the marks it acts on, so a second one has nothing to do.
    root->layoutSubtreeIfNeeded();
    EXPECT_TRUE(log.empty());
    // A new size asks for layout.
    other->setFrame({{0, 0}, {20, 10}});
    EXPECT_TRUE(other->needsLayout());
}

// Notes each window it is told it will move to: the host's frame width, or "none".
class WindowWatchingView : public View {
public:
    WindowWatchingView(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}
    void viewWillMoveToWindow(ViewHost* window) override {
        log_.push_back(name_ + (window
                                    ? " to " + std::to_string(int(window->frameInScreen().width()))
                                    : " to none"));
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

TEST(ViewWindowMoveTest, ATreeIsToldParentsFirstWhenItsWindowChangesAndOnlyThen) {
    std::vector<std::string> log;
    FakeHost window;
    FakeHost other;
    other.frame = {{0, 0}, {120, 40}};
    const auto root = std::make_shared<WindowWatchingView>("root", log);
    const auto parent = std::make_shared<WindowWatchingView>("parent", log);
    const auto child = std::make_shared<WindowWatchingView>("child", log);
    parent->addSubview(child);
    EXPECT_TRUE(log.empty()) << "no window either side";

    root->setHost(&window);
    // root already has its window, so attaching parent tells parent and then the child it brings
    // along.
    root->addSubview(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"root to 300", "parent to 300", "child to 300"}));

    log.clear();
    const auto sibling = std::make_shared<View>();
    root->addSubview(sibling);
    // parent moves from root to sibling within one window, so neither it nor child is told.
    sibling->addSubview(parent);
    root->setHost(&window);
    EXPECT_TRUE(log.empty()) << "moving within the window or setting the same one says nothing";

    // Detached first, so the change of host below no longer reaches child. sibling is a plain View
    // and logs nothing, and parent's second removal finds no window to leave.
    child->removeFromSuperview();
    root->setHost(&other);
    parent->removeFromSuperview();
    parent->removeFromSuperview();
    EXPECT_EQ(log, (std::vector<std::string>{"child to none", "root to 120", "parent to 120",
                                             "parent to none"}));
}

TEST(MouseRouterTest, SendsDragsAndTheReleaseToThePressedViewAndTracksAreas) {
    std::vector<std::string> log;
    auto root = std::make_shared<RecordingView>(Rect{{0, 0}, {100, 20}}, "root", log);
    auto left = std::make_shared<RecordingView>(Rect{{0, 0}, {50, 20}}, "left", log);
    auto right = std::make_shared<RecordingView>(Rect{{50, 0}, {50, 20}}, "right", log);
    root->addSubview(left);
    root->addSubview(right);
    left->addTrackingArea({{0, 0}, {50, 20}});
    const auto rightArea = right->addTrackingArea({{0, 0}, {50, 20}});
    MouseRouter router(root);

    router.mouseMoved({{10, 10}});
    // Still inside left's area, so there is no second entry.
    router.mouseMoved({{20, 10}});
    router.mouseMoved({{60, 10}});
    router.mouseDown({{60, 10}});
    // The pointer is over left now, but right took the press and so gets the drag and the release.
    // Neither logs a crossing meanwhile; right's exit comes when the pointer leaves the window.
    router.mouseDragged({{10, 10}});
    router.mouseUp({{10, 10}});
    router.mouseLeftWindow({{200, 10}});
    EXPECT_EQ(
        log, (std::vector<std::string>{"entered left", "exited left", "entered right", "down right",
                                       "dragged right", "up right", "exited right"}));
    log.clear();
    right->removeTrackingArea(rightArea);
    router.mouseMoved({{60, 10}});
    EXPECT_TRUE(log.empty());
}

TEST(MouseRouterTest, APressOnAViewThatTakesNoneGoesUpToTheViewThatDoes) {
    std::vector<std::string> log;
    auto root = std::make_shared<RecordingView>(Rect{{0, 0}, {100, 40}}, "root", log);
    auto item = std::make_shared<RecordingView>(Rect{{10, 0}, {50, 40}}, "item", log);
    // Plain views that do not take the press. picture spans 15 to 45 across in root, so (20, 20)
    // hits it and the press climbs through content to item, which then gets the drag and release
    // as well.
    auto content = makeView({{0, 0}, {50, 40}});
    auto picture = makeView({{5, 5}, {30, 30}});
    root->addSubview(item);
    item->addSubview(content);
    content->addSubview(picture);
    MouseRouter router(root);

    ASSERT_EQ(root->hitTest({20, 20}), picture.get());
    router.mouseDown({{20, 20}});
    router.mouseDragged({{22, 20}});
    router.mouseUp({{22, 20}});
    // Off the item, a press on the root's own area stays with the root.
    router.mouseDown({{80, 20}});
    router.mouseUp({{80, 20}});
    EXPECT_EQ(log, (std::vector<std::string>{"down item", "dragged item", "up item", "down root",
                                             "up root"}));
}

TEST(ButtonTest, ActsOnlyWhenReleasedInside) {
    auto root = makeView({{0, 0}, {100, 20}});
    auto button = std::make_shared<Button>(Rect{{10, 0}, {20, 20}});
    root->addSubview(button);
    int actions = 0;
    button->setAction([&] { ++actions; });
    button->setToolTip("Show all");
    MouseRouter router(root);
    router.mouseDown({{15, 5}});
    EXPECT_TRUE(button->isHighlighted());
    // The button spans 10 to 30 across, so 50 is outside: the highlight goes, and releasing there
    // does nothing.
    router.mouseDragged({{50, 5}});
    EXPECT_FALSE(button->isHighlighted());
    router.mouseUp({{50, 5}});
    EXPECT_EQ(actions, 0);
    router.mouseDown({{15, 5}});
    // The release need not be where the press was, only inside the button.
    router.mouseUp({{25, 5}});
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(button->toolTip(), "Show all");
    EXPECT_FALSE(button->acceptsFirstMouse());
    button->setAcceptsFirstMouse(true);
    EXPECT_TRUE(button->acceptsFirstMouse());
}

TEST(LabelTest, FitsItsTextAndGrowsWithIt) {
    Label label;
    label.setFontSize(13);
    label.setText("Mail");
    const Size short_ = label.fittingSize();
    label.setText("Mail and Calendar");
    const Size long_ = label.fittingSize();
    EXPECT_GT(short_.width, 0);
    // 17 characters against 4, so this holds without relying on the font's exact widths.
    EXPECT_GT(long_.width, short_.width * 2);
    EXPECT_EQ(long_.height, short_.height);
    // The fitting width is already a whole number.
    EXPECT_EQ(long_.width, std::ceil(long_.width));
    label.setFontSize(26);
    EXPECT_GT(label.fittingSize().height, long_.height * 1.5);
}

class ViewAnimationTest : public test_support::ExecutorFixture {};

TEST_F(ViewAnimationTest, FrameAndAlphaGlideInAGroupFromTheirPresentedValues) {
    auto view = makeView({{0, 0}, {10, 10}});
    view->setFrame({{100, 0}, {10, 10}});
    EXPECT_FALSE(view->layer()->hasAnimations()) << "views never animate outside a group";

    int completions = 0;
    Transaction::animateViews(
        seconds(0.2), TimingFunction::linear(),
        [&] {
            view->setFrame({{200, 0}, {10, 10}});
            view->setAlpha(0.0);
        },
        [&] { ++completions; });
    // The view's own frame takes the new value at once; only the layer's presentation glides.
    // Halfway from 100 to 200 it shows 150.
    EXPECT_EQ(view->frame().origin.x, 200);
    executor.advanceBy(seconds(0.1));
    EXPECT_NEAR(view->layer()->presentation().frame.origin.x, 150, 1e-9);
    EXPECT_NEAR(view->layer()->presentation().opacity, 0.5, 1e-9);

    // Retargeted halfway: starts from where it is seen.
    Transaction::animateViews(seconds(0.2), TimingFunction::linear(), [&] {
        view->setFrame({{50, 0}, {10, 10}});
    });
    EXPECT_NEAR(view->layer()->presentation().frame.origin.x, 150, 1e-9);
    executor.advanceBy(seconds(0.1));
    // Halfway from 150 to 50. Starting from the first group's target of 200 would give 125 here.
    EXPECT_NEAR(view->layer()->presentation().frame.origin.x, 100, 1e-9);
    // Runs 0.1 s past the end, where the frame must sit exactly on its target.
    executor.advanceBy(seconds(0.2));
    EXPECT_EQ(view->layer()->presentation().frame.origin.x, 50);
    // The first group completes once, although its frame animation was replaced midway, and no
    // work stays scheduled.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(executor.pendingCount(), 0u);
}

} // namespace
} // namespace vorlane::platform
