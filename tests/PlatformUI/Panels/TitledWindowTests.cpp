#include "Platform/UI/Application.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/TitledWindow.h"
#include "tests/Support/ExecutorFixture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace vorlane::platform {
namespace {

class TitledWindowTest : public test_support::ExecutorFixture {
protected:
    void TearDown() override {
        setKeyFocusRefused(false);
        ExecutorFixture::TearDown();
    }
    // The toolkit's focus changes arrive as queued window-system events.
    static void deliverWindowSystemEvents() { QCoreApplication::processEvents(); }
};

TEST_F(TitledWindowTest, TakesTheKeyboardFocusWhenItAsksAndIsOneOfOurWindows) {
    TitledWindow window("Key window", Rect{{100, 100}, {320, 200}});
    EXPECT_TRUE(EventMonitors::shared().isOwnWindow(window.windowNumber()));
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isKey());
    window.makeKeyAndOrderFront();
    deliverWindowSystemEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isKey());
    EXPECT_TRUE(applicationIsActive());
    // An event dispatched to it has a window to go to.
    Event press;
    press.type = EventType::keyDown;
    press.windowNumber = window.windowNumber();
    EXPECT_TRUE(EventMonitors::shared().dispatch(press));
    window.orderOut();
    deliverWindowSystemEvents();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isKey());
}

TEST_F(TitledWindowTest, UnderARefusingWindowManagerItNeverHoldsTheFocus) {
    setKeyFocusRefused(true);
    TitledWindow window("Key window", Rect{{100, 100}, {320, 200}});
    window.makeKeyAndOrderFront();
    deliverWindowSystemEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isKey());
}

TEST_F(TitledWindowTest, ItsWindowNumberLeavesTheOwnWindowsWithIt) {
    std::uint64_t number = 0;
    {
        const TitledWindow window("Key window", Rect{{0, 0}, {50, 50}});
        number = window.windowNumber();
    }
    EXPECT_FALSE(EventMonitors::shared().isOwnWindow(number));
}

} // namespace
} // namespace vorlane::platform
