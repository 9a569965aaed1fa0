// A warp to a screen-space point on a real X server: the pointer lands on the point mirrored about
// the first screen's top edge, and the server reports that motion itself (the warp posts none).
#include "Platform/Desktop/PointerWarp.h"
#include "Platform/X11/X11PointerWarp.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <poll.h>

namespace vorlane {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds motionLimit{5000};

// A second client that watches the pointer's motion over the root window.
class RootMotionWatcher {
public:
    RootMotionWatcher() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_)) {
            return;
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        root_ = screen->root;
        width_ = screen->width_in_pixels;
        height_ = screen->height_in_pixels;
        const std::uint32_t mask = XCB_EVENT_MASK_POINTER_MOTION;
        xcb_generic_error_t* error = xcb_request_check(
            connection_,
            xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask));
        selected_ = error == nullptr;
        std::free(error);
    }
    ~RootMotionWatcher() { xcb_disconnect(connection_); }
    RootMotionWatcher(const RootMotionWatcher&) = delete;
    RootMotionWatcher& operator=(const RootMotionWatcher&) = delete;

    bool ready() const { return selected_; }
    platform::Rect screenFrame() const {
        return platform::Rect{{0, 0}, {double(width_), double(height_)}};
    }

    // Reads motion reports until one puts the pointer at (x, y) of the root, at most `limit`;
    // whether one did. Reports of other points (the server's own on the way) are passed over.
    bool waitForMotionTo(int x, int y, std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                bool there = false;
                if ((event->response_type & 0x7f) == XCB_MOTION_NOTIFY) {
                    const auto* motion = reinterpret_cast<xcb_motion_notify_event_t*>(event);
                    there = motion->root_x == x && motion->root_y == y;
                }
                std::free(event);
                if (there) {
                    return true;
                }
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || xcb_connection_has_error(connection_)) {
                return false;
            }
            pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&descriptor, 1, int(left.count()));
        }
    }

    // Where the server says the pointer is on the root.
    std::optional<platform::Point> pointer() {
        xcb_query_pointer_reply_t* reply =
            xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
        if (!reply) {
            return std::nullopt;
        }
        const platform::Point at{double(reply->root_x), double(reply->root_y)};
        std::free(reply);
        return at;
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    std::uint16_t width_ = 0;
    std::uint16_t height_ = 0;
    bool selected_ = false;
};

TEST(PointerWarpX11Test, AWarpToAScreenPointLandsWhereTheMirroredPointSays) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const auto warp = platform::x11::X11PointerWarp::open();
    ASSERT_TRUE(warp) << "no X server on " << std::getenv("DISPLAY");
    RootMotionWatcher watcher;
    ASSERT_TRUE(watcher.ready());
    const platform::Rect screen = watcher.screenFrame();
    ASSERT_GT(screen.height(), 200);

    // Away from the target first, so the warp under test has somewhere to move from.
    platform::warpCursorToScreenPoint(300, 300, {screen}, *warp);
    ASSERT_TRUE(watcher.waitForMotionTo(300, int(screen.height()) - 300, motionLimit));

    // The mirrored point: 100 above the bottom edge is height - 100 from the top.
    const platform::Point mirrored{100, screen.height() - 100};
    platform::warpCursorToScreenPoint(100, 100, {screen}, *warp);
    EXPECT_TRUE(watcher.waitForMotionTo(int(mirrored.x), int(mirrored.y), motionLimit))
        << "no motion to (" << mirrored.x << ", " << mirrored.y << ") within the limit";
    EXPECT_EQ(watcher.pointer(), mirrored);
}

} // namespace
} // namespace vorlane
