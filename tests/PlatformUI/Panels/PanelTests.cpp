#include "Platform/Simulated/SimulatedPanelWindowSystem.h"
#include "Platform/UI/AnimationDriver.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/Transaction.h"
#include "tests/Support/ExecutorFixture.h"

#include <QGuiApplication>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace vorlane::platform {
namespace {

QWindow* nativeOf(const Panel& panel) {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (std::uint64_t(window->winId()) == panel.windowNumber()) {
            return window;
        }
    }
    return nullptr;
}

std::shared_ptr<View> tile(Rect frame, SRGBColor color) {
    auto view = std::make_shared<View>(frame);
    view->layer()->setBackgroundColor(color);
    return view;
}

class PanelTest : public test_support::ExecutorFixture {};

TEST_F(PanelTest, PlacesItsWindowFromBottomLeftGlobalCoordinatesAndDrawsAtThatScreensScale) {
    // On the second screen, whose toolkit origin is (1000, -200): 20 points above its bottom.
    Panel panel(PanelStyle{}, Rect{{1100, 320}, {200, 40}});
    panel.contentView()->addSubview(tile({{0, 0}, {10, 40}}, {1, 0, 0, 1}));
    panel.orderFront();
    EXPECT_TRUE(panel.isVisible());
    QWindow* window = nativeOf(panel);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->geometry(), QRect(1100, 700 - 320 - 40, 200, 40));
    EXPECT_EQ(panel.backingScale(), 2.0);
    EXPECT_EQ(panel.lastDrawn().width, 400);
    EXPECT_EQ(panel.lastDrawn().pixelAtPoint({5, 20}), 0xFFFF0000u);
    EXPECT_EQ(panel.lastDrawn().pixelAtPoint({50, 20}), 0u);
    EXPECT_FALSE(panel.isShapeMasked()) << "off X11 there is no window shape to cut";
    EXPECT_TRUE(panel.contentView()->snapshot(panel.contentView()->bounds(), 2.0) ==
                panel.lastDrawn())
        << "a snapshot equals what the window shows";

    const auto view = panel.contentView()->subviews().front();
    EXPECT_EQ(view->convertToScreen(Point{0, 0}), (Point{1100, 320}));

    panel.setFrame({{0, 0}, {300, 30}});
    EXPECT_EQ(window->geometry(), QRect(0, 670, 300, 30));
    EXPECT_EQ(panel.contentView()->frame(), (Rect{{0, 0}, {300, 30}}));
    panel.orderOut();
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(PanelTest, DrawsAFrameOnEveryAnimationTickAndStopsWithTheAnimation) {
    Panel panel(PanelStyle{}, Rect{{0, 0}, {100, 10}});
    auto moving = tile({{0, 0}, {10, 10}}, {0, 0, 1, 1});
    panel.contentView()->addSubview(moving);
    panel.orderFront();
    executor.runUntilIdle();
    Transaction::animateViews(seconds(0.1), TimingFunction::linear(), [&] {
        moving->setFrame({{90, 0}, {10, 10}});
    });
    // The view's change asks for a display; the drawing follows the presented position.
    executor.advanceBy(seconds(0.05) - AnimationDriver::kFrameInterval / 2);
    const double seen = moving->layer()->presentation().frame.origin.x;
    EXPECT_GT(seen, 20);
    EXPECT_LT(seen, 70);
    EXPECT_EQ(panel.lastDrawn().pixelAtPoint({seen + 1, 5}), 0xFF0000FFu);
    EXPECT_EQ(panel.lastDrawn().pixelAtPoint({95, 5}), 0u);
    executor.advanceBy(seconds(0.1));
    EXPECT_EQ(panel.lastDrawn().pixelAtPoint({95, 5}), 0xFF0000FFu);
    EXPECT_EQ(executor.pendingCount(), 0u);
    EXPECT_FALSE(AnimationDriver::shared().isTicking());
}

TEST_F(PanelTest, AChangeAfterADisplayAskedForDirectlyIsStillDrawn) {
    Panel panel(PanelStyle{}, Rect{{0, 0}, {100, 10}});
    auto view = tile({{0, 0}, {10, 10}}, {1, 0, 0, 1});
    panel.contentView()->addSubview(view);
    panel.orderFront();
    executor.runUntilIdle();
    // A change queues a display; drawn at once instead, the panel shows it straight away.
    view->setFrame({{20, 0}, {10, 10}});
    panel.display();
    EXPECT_EQ(panel.lastDrawn().pixelAtPoint({25, 5}), 0xFFFF0000u);
    EXPECT_EQ(panel.lastDrawn().pixelAtPoint({5, 5}), 0u);
    // The display queued before it then has nothing to draw, and a later change queues its own.
    view->setFrame({{40, 0}, {10, 10}});
    executor.runUntilIdle();
    EXPECT_EQ(panel.lastDrawn().pixelAtPoint({45, 5}), 0xFFFF0000u);
    EXPECT_EQ(panel.lastDrawn().pixelAtPoint({25, 5}), 0u);
    EXPECT_EQ(executor.pendingCount(), 0u);
}

TEST_F(PanelTest, AnOpacityChangeShowsInTheNextPictureWhetherThePanelIsShownOrNot) {
    Panel panel(PanelStyle{}, Rect{{0, 0}, {100, 10}});
    panel.contentView()->addSubview(tile({{0, 0}, {10, 10}}, {1, 0, 0, 1}));
    panel.setOpaque(true);
    EXPECT_EQ(panel.lastDrawn().width, 0) << "a panel never shown has nothing drawn yet";
    panel.orderFront();
    EXPECT_EQ(panel.lastDrawn().pixelAtPoint({5, 5}), 0xFFFF0000u);
    EXPECT_EQ(panel.lastDrawn().pixelAtPoint({50, 5}), 0xFF000000u)
        << "shown, the opaque panel's clear part is black";
    panel.setOpaque(false);
    EXPECT_EQ(panel.lastDrawn().pixelAtPoint({50, 5}), 0u)
        << "a shown panel is drawn again at once";
    panel.orderOut();
    panel.setOpaque(true);
    panel.orderFront();
    EXPECT_EQ(panel.lastDrawn().pixelAtPoint({50, 5}), 0xFF000000u);
}

TEST(DrawnShapeTest, CoversExactlyThePixelsThatAreNotClear) {
    Bitmap bitmap = Bitmap::blank(6, 4, 1.0);
    // An L: a column at x 1 on rows 0-3 and a bar on row 3 from x 1 to 4, plus a lone pixel.
    for (int y = 0; y < 4; ++y) {
        bitmap.setPixel(1, y, 0xFF000000);
    }
    for (int x = 1; x < 5; ++x) {
        bitmap.setPixel(x, 3, 0x01000000);
    }
    bitmap.setPixel(5, 0, 0x80808080);
    const auto shape = drawnShape(bitmap);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            int covering = 0;
            for (const Rect& r : shape) {
                covering += r.contains({x + 0.5, y + 0.5}) ? 1 : 0;
            }
            EXPECT_EQ(covering, alphaOf(bitmap.pixel(x, y)) != 0 ? 1 : 0) << x << "," << y;
        }
    }
    EXPECT_LE(shape.size(), 3u) << "runs of the same span merge down the rows";
}

} // namespace
} // namespace vorlane::platform

namespace vorlane::platform {
namespace {

class PanelKeyAndAlphaTest : public test_support::ExecutorFixture {};

TEST_F(PanelKeyAndAlphaTest, OnlyAPanelAllowedToBecomeKeyTakesTheKeyboard) {
    Panel plain(PanelStyle{}, Rect{{0, 0}, {100, 10}});
    plain.orderFront();
    plain.makeKey();
    EXPECT_FALSE(plain.isKey());
    PanelStyle style;
    style.canBecomeKey = true;
    Panel bar(style, Rect{{0, 0}, {100, 10}});
    bar.orderFront();
    bar.makeKey();
    EXPECT_TRUE(bar.isKey());
    bar.resignKey();
    EXPECT_FALSE(bar.isKey());
    bar.resignKey();
    EXPECT_FALSE(bar.isKey());
}

// A window system that must have a window mapped to focus it: a panel ordered out holds the keys
// with its window mapped out of sight, comes into sight only when ordered in, and lets the keys
// go as it was asked to be meanwhile.
TEST_F(PanelKeyAndAlphaTest, APanelOrderedOutHoldsTheKeysOutOfSight) {
    const auto system = std::make_shared<SimulatedPanelWindowSystem>();
    setPanelWindowSystem(system);
    PanelStyle style;
    style.canBecomeKey = true;
    const Rect frame{{0, 0}, {100, 10}};
    struct Case {
        const char* name;
        bool orderedInMeanwhile;
    };
    for (const Case& shown :
         {Case{"ordered out throughout", false}, Case{"ordered in meanwhile", true}}) {
        SCOPED_TRACE(shown.name);
        Panel bar(style, frame);
        QWindow* window = nativeOf(bar);
        ASSERT_NE(window, nullptr);
        system->focus(7);
        bar.makeKey();
        EXPECT_TRUE(bar.isKey());
        EXPECT_TRUE(window->isVisible()) << "focused only while mapped";
        EXPECT_FALSE(bar.isVisible());
        EXPECT_NE(window->geometry().topLeft(), QPoint(0, 690)) << "out of sight";
        bar.orderOut();
        EXPECT_TRUE(bar.isKey()) << "ordered out again, it keeps the keys";
        if (shown.orderedInMeanwhile) {
            bar.orderFront();
            EXPECT_TRUE(bar.isVisible());
            EXPECT_EQ(window->geometry().topLeft(), QPoint(0, 690));
        }
        bar.resignKey();
        EXPECT_EQ(system->focusedWindow(), 7u);
        EXPECT_EQ(bar.isVisible(), shown.orderedInMeanwhile);
        EXPECT_EQ(window->isVisible(), shown.orderedInMeanwhile);
        EXPECT_EQ(window->geometry().topLeft(), QPoint(0, 690));
    }
    setPanelWindowSystem(nullptr);
}

TEST_F(PanelKeyAndAlphaTest, AlphaIsKeptWithinZeroToOne) {
    Panel panel(PanelStyle{}, Rect{{0, 0}, {100, 10}});
    EXPECT_EQ(panel.alphaValue(), 1.0);
    panel.setAlphaValue(-1);
    EXPECT_EQ(panel.alphaValue(), 0.0);
    panel.setAlphaValue(0.4);
    EXPECT_EQ(panel.alphaValue(), 0.4);
    panel.setAlphaValue(7);
    EXPECT_EQ(panel.alphaValue(), 1.0);
    panel.setAlphaValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(panel.alphaValue(), 0.0);
}

TEST_F(PanelKeyAndAlphaTest, KeysGoToTheFirstResponderOfThePanelsOwnTree) {
    class Keys final : public View {
    public:
        using View::View;
        void keyDown(const Event& event) override { codes.push_back(event.keyCode); }
        std::vector<std::uint16_t> codes;
    };
    Panel panel(PanelStyle{}, Rect{{0, 0}, {100, 10}});
    auto keys = std::make_shared<Keys>(Rect{{0, 0}, {10, 10}});
    panel.contentView()->addSubview(keys);
    EXPECT_FALSE(panel.makeFirstResponder(std::make_shared<Keys>()));
    EXPECT_TRUE(panel.makeFirstResponder(keys));
    ScriptedEvents(panel.windowNumber()).key(keycode::escape);
    EXPECT_EQ(keys->codes, std::vector<std::uint16_t>{keycode::escape});
    EXPECT_TRUE(panel.makeFirstResponder(nullptr));
    ScriptedEvents(panel.windowNumber()).key(keycode::space);
    EXPECT_EQ(keys->codes.size(), 1u);
}

} // namespace
} // namespace vorlane::platform

namespace vorlane::platform {
namespace {

class PanelStackTest : public test_support::ExecutorFixture {
protected:
    // The stack's numbers among the given panels, bottom first.
    static std::vector<std::uint64_t> order(const std::vector<const Panel*>& panels) {
        std::vector<std::uint64_t> numbers;
        for (const auto& window : Panel::hitTestStack()) {
            for (const Panel* panel : panels) {
                if (panel->windowNumber() == window.window) {
                    numbers.push_back(window.window);
                }
            }
        }
        return numbers;
    }
    static std::optional<HitTestWindow> entryOf(const Panel& panel) {
        for (const auto& window : Panel::hitTestStack()) {
            if (window.window == panel.windowNumber()) {
                return window;
            }
        }
        return std::nullopt;
    }
};

TEST_F(PanelStackTest, APanelOrderedFrontStandsOnTopOfItsLevelAndOneOrderedNextToAnotherBesideIt) {
    PanelStyle floating;
    PanelStyle normal;
    normal.level = WindowLevel::normal;
    Panel first(floating, Rect{{0, 0}, {100, 10}});
    Panel second(floating, Rect{{0, 0}, {100, 10}});
    Panel low(normal, Rect{{0, 0}, {100, 10}});
    const std::vector<const Panel*> all = {&first, &second, &low};
    const auto a = first.windowNumber();
    const auto b = second.windowNumber();
    const auto n = low.windowNumber();

    first.orderFront();
    second.orderFront();
    low.orderFront();
    EXPECT_EQ(order(all), (std::vector<std::uint64_t>{n, a, b}))
        << "a normal panel stays below the floating ones";
    first.orderFront();
    EXPECT_EQ(order(all), (std::vector<std::uint64_t>{n, b, a}));
    first.orderBelow(b);
    EXPECT_EQ(order(all), (std::vector<std::uint64_t>{n, a, b}));
    low.orderAbove(b);
    EXPECT_EQ(order(all), (std::vector<std::uint64_t>{a, b, n}));
    // Next to a window that is not one of the panels: nothing known to move by.
    second.orderAbove(0x7fffffff);
    EXPECT_EQ(order(all), (std::vector<std::uint64_t>{a, b, n}));
}

TEST_F(PanelStackTest, APanelTakesThePointerOverItsFrameUntilItLetsInputThrough) {
    // 20 points above the primary screen's bottom edge (the screen is 700 high).
    Panel panel(PanelStyle{}, Rect{{100, 20}, {200, 40}});
    auto entry = entryOf(panel);
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->viewable) << "a panel starts ordered out";
    panel.orderFront();
    entry = entryOf(panel);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->viewable);
    EXPECT_EQ(entry->frame, (Rect{{100, 700 - 20 - 40}, {200, 40}}));
    EXPECT_EQ(entry->inputRegion, std::nullopt);

    panel.setIgnoresMouse(true);
    EXPECT_EQ(entryOf(panel)->inputRegion, std::vector<Rect>{});
    panel.setIgnoresMouse(false);
    EXPECT_EQ(entryOf(panel)->inputRegion, std::nullopt);
    panel.setAlphaValue(0.0);
    EXPECT_EQ(entryOf(panel)->inputRegion, std::vector<Rect>{});
    panel.setAlphaValue(1.0);
    EXPECT_EQ(entryOf(panel)->inputRegion, std::nullopt);
    panel.orderOut();
    EXPECT_FALSE(entryOf(panel)->viewable);
}

TEST_F(PanelStackTest, APanelTakesThePointerOnlyInsideTheRegionItsSourceGivesAtItsDisplay) {
    Panel panel(PanelStyle{}, Rect{{100, 20}, {200, 40}});
    panel.orderFront();
    std::optional<std::vector<Rect>> region = std::vector<Rect>{Rect{{10, 5}, {50, 20}}};
    panel.setInputRegionSource([&] { return region; });
    EXPECT_EQ(entryOf(panel)->inputRegion, std::nullopt) << "asked only when the panel displays";
    panel.display();
    // Bottom left, y up, in the window: 5 to 25 of 40 from the bottom is 15 to 35 from the top.
    EXPECT_EQ(entryOf(panel)->inputRegion, (std::vector<Rect>{Rect{{10, 15}, {50, 20}}}));
    region = std::vector<Rect>{};
    panel.display();
    EXPECT_EQ(entryOf(panel)->inputRegion, std::vector<Rect>{}) << "an empty region lets all by";
    region = std::nullopt;
    panel.display();
    EXPECT_EQ(entryOf(panel)->inputRegion, std::nullopt);
    panel.setIgnoresMouse(true);
    region = std::vector<Rect>{Rect{{10, 5}, {50, 20}}};
    panel.display();
    EXPECT_EQ(entryOf(panel)->inputRegion, std::vector<Rect>{}) << "ignoring the mouse wins";
}

} // namespace
} // namespace vorlane::platform
