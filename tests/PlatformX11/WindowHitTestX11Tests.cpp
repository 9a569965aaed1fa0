// The window hit test against a real X server: the topmost window at a point takes it, one passed
// over does not, one whose input shape is empty lets the point through, and a point over no
// window reads the root. Each change is waited for until the server shows it, with a bound.
#include "Platform/X11/X11WindowHitTest.h"

#include <gtest/gtest.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <thread>

namespace vorlane::platform::x11 {
namespace {

using namespace std::chrono_literals;

class WindowHitTestX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        connection_ = xcb_connect(nullptr, nullptr);
        ASSERT_FALSE(xcb_connection_has_error(connection_));
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        // The hit test borrows a connection another client keeps, as the program's toolkit
        // keeps its own; the windows are made over the test's.
        keptConnection_ = xcb_connect(nullptr, nullptr);
        ASSERT_FALSE(xcb_connection_has_error(keptConnection_));
        hitTest_ = X11WindowHitTest::over(keptConnection_);
        ASSERT_NE(hitTest_, nullptr);
    }
    void TearDown() override {
        hitTest_.reset();
        // Still open: the hit test leaves a borrowed connection to its keeper.
        EXPECT_FALSE(xcb_connection_has_error(keptConnection_));
        xcb_disconnect(keptConnection_);
        xcb_disconnect(connection_);
    }

    // An override-redirect window of our own, out of the window manager's hands, mapped.
    xcb_window_t makeWindow(xcb_window_t parent, std::int16_t x, std::int16_t y) {
        const xcb_window_t window = xcb_generate_id(connection_);
        const std::uint32_t values[] = {1u};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, parent, x, y, 200, 120, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(connection_, window);
        xcb_flush(connection_);
        return window;
    }

    bool viewable(xcb_window_t window) {
        auto* reply = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr);
        const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return shown;
    }

    // Asks again every 10 ms until the condition holds, at most two seconds: what the server
    // shows after a request comes with its next round trip, but another client's requests may
    // come before it.
    bool eventually(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_connection_t* keptConnection_ = nullptr;
    xcb_window_t root_ = 0;
    std::unique_ptr<X11WindowHitTest> hitTest_;
};

TEST_F(WindowHitTestX11Test, ThePointGoesToTheTopmostWindowThatTakesInputThere) {
    const xcb_window_t lower = makeWindow(root_, 300, 300);
    const xcb_window_t upper = makeWindow(root_, 300, 300);
    ASSERT_TRUE(eventually([&] { return viewable(lower) && viewable(upper); }));
    const Point centre{400, 360};

    EXPECT_TRUE(eventually([&] { return hitTest_->windowAt(centre, std::nullopt) == upper; }));
    EXPECT_EQ(hitTest_->windowAt(centre, upper), lower);
    EXPECT_EQ(hitTest_->windowAt(Point{10, 10}, std::nullopt), root_);

    // An empty input shape: the window stays on screen and lets the pointer through.
    xcb_shape_rectangles(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT,
                         XCB_CLIP_ORDERING_UNSORTED, upper, 0, 0, 0, nullptr);
    xcb_flush(connection_);
    EXPECT_TRUE(eventually([&] { return hitTest_->windowAt(centre, std::nullopt) == lower; }));
    EXPECT_TRUE(viewable(upper));

    xcb_unmap_window(connection_, lower);
    xcb_flush(connection_);
    EXPECT_TRUE(eventually([&] { return hitTest_->windowAt(centre, std::nullopt) == root_; }));
    xcb_destroy_window(connection_, upper);
    xcb_destroy_window(connection_, lower);
    xcb_flush(connection_);
}

TEST_F(WindowHitTestX11Test, AWindowInsideAnotherBelongsToItsTopLevelWindow) {
    const xcb_window_t outer = makeWindow(root_, 600, 100);
    const xcb_window_t inner = makeWindow(outer, 10, 10);
    ASSERT_TRUE(eventually([&] { return viewable(inner); }));
    EXPECT_EQ(hitTest_->topLevelOf(inner), outer);
    EXPECT_EQ(hitTest_->topLevelOf(outer), outer);
    EXPECT_EQ(hitTest_->windowAt(Point{650, 150}, std::nullopt), outer);
    // Passing over the window inside passes over the whole top-level window that holds it.
    EXPECT_NE(hitTest_->windowAt(Point{650, 150}, inner), outer);
    EXPECT_EQ(hitTest_->topLevelOf(0x7fffffff), std::nullopt);
    xcb_destroy_window(connection_, outer);
    xcb_flush(connection_);
}

} // namespace
} // namespace vorlane::platform::x11
