// The probes' window control against a real X server, window manager and client programs:
// raising, minimizing, closing, resizing and moving a real window by its handle and by its
// identity, a size beyond a window's maximum refused, full screen, the frontmost window's token,
// a menu item pressed over the accessibility bus, and posted clicks that the window sees. Runs
// under scripts/with-x11-desktop; every wait is for an event, with a time limit.
#include "Engine/Model/ItemIdentityForms.h"
#include "Platform/X11/X11Desktop.h"
#include "Probes/Support/WindowControlProbeSupport.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/PlatformX11/DesktopWait.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using platform::Point;
using platform::Size;
using platform::x11::X11Desktop;
using test_support::ChildProcess;
using Support = WindowControlProbeSupport;

class WindowControlX11Test : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "no DISPLAY: run under scripts/with-x11-desktop";
        }
        desktop = X11Desktop::connect();
        ASSERT_TRUE(desktop) << "no EWMH window manager on " << std::getenv("DISPLAY");
        const auto services = desktop->services();
        live = LiveDesktop{services, std::make_shared<WindowEnumeration>(services),
                           std::make_shared<SpaceEnumeration>(services.spaces)};
    }
    void TearDown() override {
        clients.clear();
        ExecutorFixture::TearDown();
    }

    // Waits for events until `condition` holds, at most `limit`; whether it came to hold.
    bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
        return test_support::waitOnDesktop(*desktop, condition, limit, 200ms);
    }

    struct Started {
        ChildProcess* process = nullptr;
        std::uint32_t window = 0;
        std::optional<ProbeWindowHandle> handle;
    };
    // Starts the test client and answers once the window manager manages its window, with the
    // handle window control resolves for it.
    Started startClient(std::vector<std::string> arguments,
                        const std::string& program = VORLANE_X11_TEST_CLIENT) {
        arguments.insert(arguments.begin(), program);
        clients.push_back(std::make_unique<ChildProcess>(std::move(arguments)));
        Started started{clients.back().get(), 0, std::nullopt};
        const auto line = started.process->readLine(20s);
        if (!line || line->rfind("window ", 0) != 0) {
            return started;
        }
        started.window = static_cast<std::uint32_t>(std::stoul(line->substr(7)));
        const auto pid = started.process->pid();
        waitUntil([&] {
            const auto desktops = desktop->spacesOfWindows({started.window});
            started.handle = Support::resolveWindow(live, pid, started.window);
            return started.handle && desktops && desktops->size() == 1 && frame(started.window);
        });
        return started;
    }
    // The window's frame as the window list tells it.
    std::optional<platform::Rect> frame(std::uint32_t window) const {
        const auto list = desktop->windowList(platform::WindowListScope::onScreen);
        for (const auto& entry : list ? *list : std::vector<platform::WindowListEntry>{}) {
            if (entry.number == static_cast<std::int64_t>(window)) {
                return entry.bounds;
            }
        }
        return std::nullopt;
    }
    ItemIdentity identityOf(const Started& client) const {
        const auto application = desktop->runningApplication(client.process->pid());
        return ItemIdentity{WindowIdentity::token(
            application && application->bundleID ? *application->bundleID : "", client.window)};
    }

    std::shared_ptr<X11Desktop> desktop;
    LiveDesktop live;
    std::vector<std::unique_ptr<ChildProcess>> clients;
};

TEST_F(WindowControlX11Test, RaisesMinimizesResizesMovesAndClosesARealWindow) {
    const auto alpha = startClient({"--title", "Alpha"});
    const auto beta = startClient({"--title", "Beta"});
    ASSERT_TRUE(alpha.handle);
    ASSERT_TRUE(beta.handle);
    EXPECT_EQ(Support::cgWindowID(live, *alpha.handle), alpha.window);
    EXPECT_TRUE(Support::windowIsPresent(live, alpha.process->pid()));

    // By identity, as the window service raises: the window becomes the active one, and the
    // frontmost window's token names it.
    ASSERT_TRUE(Support::raiseByIdentity(live, identityOf(alpha)));
    ASSERT_TRUE(waitUntil([&] { return desktop->activeWindow() == alpha.window; }));
    EXPECT_TRUE(waitUntil(
        [&] { return Support::frontmostIdentityToken(live) == identityOf(alpha).token; }));
    Support::raise(live, *beta.handle);
    ASSERT_TRUE(waitUntil([&] { return desktop->activeWindow() == beta.window; }));
    EXPECT_EQ(Support::makeAppFrontmost(live, alpha.process->pid()), Support::accessibilitySuccess);
    ASSERT_TRUE(waitUntil([&] { return desktop->activeWindow() == alpha.window; }));
    EXPECT_EQ(Support::makeWindowFocused(live, *beta.handle), Support::accessibilitySuccess);
    ASSERT_TRUE(waitUntil([&] { return desktop->activeWindow() == beta.window; }));

    // Minimized and back.
    Support::minimize(live, *alpha.handle);
    ASSERT_TRUE(waitUntil([&] { return Support::isMinimized(live, *alpha.handle) == true; }));
    EXPECT_FALSE(frame(alpha.window));
    Support::raise(live, *alpha.handle);
    ASSERT_TRUE(waitUntil(
        [&] { return Support::isMinimized(live, *alpha.handle) == false && frame(alpha.window); }));

    // Resized and moved: the frame takes the size and the corner asked for.
    EXPECT_EQ(Support::setSize(live, *alpha.handle, Size{500, 350}), Support::accessibilitySuccess);
    ASSERT_TRUE(waitUntil([&] {
        const auto now = frame(alpha.window);
        return now && now->size == Size{500, 350};
    }));
    EXPECT_EQ(Support::size(live, *alpha.handle), (Size{500, 350}));
    EXPECT_EQ(Support::setPosition(live, *alpha.handle, Point{200, 150}),
              Support::accessibilitySuccess);
    ASSERT_TRUE(waitUntil([&] {
        const auto now = frame(alpha.window);
        return now && now->origin == Point{200, 150};
    }));
    EXPECT_EQ(Support::position(live, *alpha.handle), (Point{200, 150}));

    // Closed through its close button, and by identity: each client ends with its one window.
    Support::close(live, *alpha.handle);
    EXPECT_EQ(alpha.process->waitForExit(10s), 0);
    Support::closeWindowByIdentity(live, identityOf(beta));
    EXPECT_EQ(beta.process->waitForExit(10s), 0);
    EXPECT_TRUE(waitUntil([&] { return !Support::windowIsPresent(live, alpha.process->pid()); }));
}

TEST_F(WindowControlX11Test, ASizeBeyondTheWindowsMaximumIsRefusedAndChangesNothing) {
    const auto capped = startClient({"--title", "Capped", "--max-size", "400,300"});
    ASSERT_TRUE(capped.handle);
    const auto before = frame(capped.window);
    ASSERT_TRUE(before);
    EXPECT_EQ(Support::setSize(live, *capped.handle, Size{700, 500}),
              Support::accessibilityFailure);
    // A move asked for after the refused size lands alone: the size never changed.
    EXPECT_EQ(Support::setPosition(live, *capped.handle, Point{120, 90}),
              Support::accessibilitySuccess);
    ASSERT_TRUE(waitUntil([&] {
        const auto now = frame(capped.window);
        return now && now->origin == Point{120, 90};
    }));
    EXPECT_EQ(frame(capped.window)->size, before->size);
    EXPECT_EQ(Support::size(live, *capped.handle), before->size);
}

TEST_F(WindowControlX11Test, AWindowThatCannotBeResizedRefusesEveryOtherSize) {
    const auto fixed =
        startClient({"--title", "Fixed", "--min-size", "320,200", "--max-size", "320,200"});
    ASSERT_TRUE(fixed.handle);
    const auto before = frame(fixed.window);
    ASSERT_TRUE(before);
    EXPECT_EQ(desktop->isAttributeSettable(fixed.handle->element, "AXSize"), false);
    EXPECT_EQ(desktop->isAttributeSettable(fixed.handle->element, "AXPosition"), true);
    for (const Size asked : {Size{250, 150}, Size{before->size.width + 40, before->size.height}}) {
        EXPECT_EQ(Support::setSize(live, *fixed.handle, asked), Support::accessibilityFailure);
    }
    // Its own size is no change, and is taken.
    EXPECT_EQ(Support::setSize(live, *fixed.handle, before->size), Support::accessibilitySuccess);
    EXPECT_EQ(Support::setPosition(live, *fixed.handle, Point{60, 70}),
              Support::accessibilitySuccess);
    ASSERT_TRUE(waitUntil([&] {
        const auto now = frame(fixed.window);
        return now && now->origin == Point{60, 70};
    }));
    EXPECT_EQ(frame(fixed.window)->size, before->size);
}

TEST_F(WindowControlX11Test, FullScreenIsAWindowStateSetAndCleared) {
    const auto client = startClient({"--title", "Wide"});
    ASSERT_TRUE(client.handle);
    const auto pid = client.process->pid();
    EXPECT_EQ(Support::resolveFullscreenableWindow(live, pid), client.handle);
    EXPECT_EQ(Support::windowDescription(live, *client.handle),
              "subrole=AXStandardWindow title=Wide fullscreenSettable=true (err 0)");
    EXPECT_EQ(Support::setFullscreen(live, *client.handle, true), Support::accessibilitySuccess);
    ASSERT_TRUE(waitUntil([&] { return Support::isFullscreen(live, *client.handle) == true; }));
    EXPECT_EQ(Support::setFullscreen(live, *client.handle, false), Support::accessibilitySuccess);
    ASSERT_TRUE(waitUntil([&] { return Support::isFullscreen(live, *client.handle) == false; }));
}

TEST_F(WindowControlX11Test, APostedClickLandsOnTheWindowUnderIt) {
    const auto target = startClient({"--title", "Clicked", "--report-presses"});
    ASSERT_TRUE(target.handle);
    Support::raise(live, *target.handle);
    ASSERT_TRUE(waitUntil([&] { return desktop->activeWindow() == target.window; }));
    const auto bounds = frame(target.window);
    ASSERT_TRUE(bounds);
    const double x = bounds->origin.x + bounds->size.width / 2;
    const double y = bounds->origin.y + bounds->size.height / 2;
    const auto expected = [&](int button) {
        std::ostringstream line;
        line << "press " << button << " " << std::lround(x) << " " << std::lround(y);
        return line.str();
    };

    Support::postLeftClick(live, x, y);
    EXPECT_EQ(target.process->readLine(10s), expected(1));
    Support::postRightClick(live, x, y);
    EXPECT_EQ(target.process->readLine(10s), expected(3));
}

TEST_F(WindowControlX11Test, AMenuItemIsPressedOverTheAccessibilityBus) {
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        GTEST_SKIP() << "no session bus: run through ctest (dbus-run-session)";
    }
    const auto peer = startClient(
        {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_QPA_PLATFORM=xcb", VORLANE_X11_MENU_PEER},
        "env");
    ASSERT_NE(peer.window, 0u);
    // The toolkit joins the bus a moment after it shows its window.
    const auto pid = peer.process->pid();
    ASSERT_TRUE(waitUntil([&] {
        return desktop->attribute(desktop->applicationElement(pid), "AXMenuBar").has_value();
    }));
    EXPECT_FALSE(Support::pressMenuItem(live, pid, "File", "Copy"));
    EXPECT_TRUE(Support::pressMenuItem(live, pid, "Edit", "Copy"));
    EXPECT_EQ(peer.process->readLine(10s), "chose Copy");
}

} // namespace
} // namespace vorlane
