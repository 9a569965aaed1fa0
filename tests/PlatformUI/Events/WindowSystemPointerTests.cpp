// Presses delivered the way the window system delivers a person's: they reach the view under the
// point (bottom-left coordinates), a click-focus widget takes the keyboard focus from one, and a
// window the program does not have takes nothing.
#include "Platform/UI/WindowSystemPointer.h"

#include "Platform/UI/Events.h"
#include "Platform/UI/Panel.h"
#include "tests/Support/ExecutorFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

class PressRecordingView : public View {
public:
    using View::View;
    std::vector<std::pair<std::string, Point>> seen;
    void mouseDown(const MouseEvent& e) override {
        seen.push_back({e.button == MouseButton::right ? "right" : "down",
                        convertFromWindow(e.locationInWindow)});
    }
    void mouseUp(const MouseEvent& e) override {
        seen.push_back({"up", convertFromWindow(e.locationInWindow)});
    }
};

class WindowSystemPointerTest : public test_support::ExecutorFixture {};

TEST_F(WindowSystemPointerTest, AClickReachesTheViewUnderItsBottomLeftPoint) {
    Panel panel(PanelStyle{}, Rect{{0, 0}, {200, 40}});
    auto left = std::make_shared<PressRecordingView>(Rect{{0, 0}, {100, 40}});
    auto right = std::make_shared<PressRecordingView>(Rect{{100, 0}, {100, 40}});
    panel.contentView()->addSubview(left);
    panel.contentView()->addSubview(right);
    panel.orderFront();

    ASSERT_TRUE(clickInWindow(panel.windowNumber(), {150, 30}, MouseButton::left));
    EXPECT_TRUE(left->seen.empty());
    ASSERT_EQ(right->seen.size(), 2u);
    EXPECT_EQ(right->seen[0], (std::pair<std::string, Point>{"down", {50, 30}}));
    EXPECT_EQ(right->seen[1], (std::pair<std::string, Point>{"up", {50, 30}}));

    ASSERT_TRUE(pressInWindow(panel.windowNumber(), {20, 5}, MouseButton::right));
    ASSERT_EQ(left->seen.size(), 1u) << "a press alone is not released";
    EXPECT_EQ(left->seen[0], (std::pair<std::string, Point>{"right", {20, 5}}));
}

TEST_F(WindowSystemPointerTest, NoWindowOfThatNumberTakesNothing) {
    EXPECT_FALSE(clickInWindow(0, {1, 1}, MouseButton::left));
    EXPECT_FALSE(pressInWindow(0xFFFFFFF0u, {1, 1}, MouseButton::right));
    EXPECT_FALSE(requestWindowActivation(0));
    EXPECT_FALSE(isActiveWindow(0));
}

// The toolkit moves the focus only for a press that came from the window system, which is what
// the canvas checks' controls rely on.
TEST_F(WindowSystemPointerTest, APressGivesAClickFocusWidgetTheFocusAndIsCountedAmongShownWindows) {
    const std::size_t before = shownWindowCount();
    QLineEdit field;
    field.setFocusPolicy(Qt::ClickFocus);
    field.resize(120, 30);
    field.show();
    ASSERT_NE(field.windowHandle(), nullptr);
    EXPECT_EQ(shownWindowCount(), before + 1);
    const auto number = std::uint64_t(field.windowHandle()->winId());
    ASSERT_TRUE(requestWindowActivation(number));
    QApplication::processEvents();
    ASSERT_TRUE(isActiveWindow(number));
    field.clearFocus();
    ASSERT_FALSE(field.hasFocus());

    ASSERT_TRUE(pressInWindow(number, {60, 15}, MouseButton::left));
    EXPECT_TRUE(field.hasFocus());
    EXPECT_EQ(keyboardFocusDescription(), "QLineEdit");
    field.hide();
    EXPECT_EQ(shownWindowCount(), before);
}

} // namespace
} // namespace vorlane::platform
