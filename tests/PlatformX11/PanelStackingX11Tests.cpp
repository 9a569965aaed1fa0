// Whether a panel stands uncovered, asked of a real window manager: a managed window alone is
// uncovered, a full-screen terminal raised over it covers it, and it is uncovered again once the
// terminal is gone. The waits read the server's events on the root until the answer comes, never
// a fixed pause.
#include "Platform/X11/X11PanelWindowSystem.h"
#include "tests/PlatformX11/ChildProcess.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorlane::platform::x11 {
namespace {

using namespace std::chrono_literals;

// One connection for the whole suite: a window of a closed connection may linger in the window
// manager's hands for a moment while a new connection is handed the same identifiers.
class PanelStackingX11Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() { connection_ = xcb_connect(nullptr, nullptr); }
    static void TearDownTestSuite() {
        if (connection_) {
            xcb_disconnect(connection_);
            connection_ = nullptr;
        }
    }
    void SetUp() override {
        ASSERT_FALSE(xcb_connection_has_error(connection_));
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        // Changes of the stacking list and of the root's children wake the waits below.
        const std::uint32_t mask =
            XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        system_ = X11PanelWindowSystem::over(connection_);
        ASSERT_NE(system_, nullptr);
    }
    void TearDown() override { system_.reset(); }

    xcb_window_t makeWindow(bool overrideRedirect) {
        const xcb_window_t window = xcb_generate_id(connection_);
        const std::uint32_t values[] = {overrideRedirect ? 1u : 0u};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 860, 400, 40, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(connection_, window);
        xcb_flush(connection_);
        return window;
    }

    // Reads the server's events until the condition holds, at most `limit`.
    bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
            (void)::poll(&descriptor, 1, int(std::min<long>(left.count(), 200)));
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                std::free(event);
            }
        }
        return true;
    }

    std::optional<bool> uncovered(xcb_window_t window) { return system_->standsUncovered(window); }

    static inline xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    std::shared_ptr<X11PanelWindowSystem> system_;
};

TEST_F(PanelStackingX11Test, AFullScreenTerminalOverAManagedWindowCoversIt) {
    const auto window = makeWindow(false);
    ASSERT_TRUE(waitFor([&] { return uncovered(window) == std::optional<bool>(true); }, 10s))
        << "a managed window alone never read as uncovered";
    {
        test_support::ChildProcess terminal(
            {"xterm", "-T", "panel stacking cover", "-fullscreen", "-e", "sleep", "60"});
        ASSERT_TRUE(terminal.started());
        EXPECT_TRUE(waitFor([&] { return uncovered(window) == std::optional<bool>(false); }, 10s))
            << "the terminal over the window never read as covering it";
    }
    EXPECT_TRUE(waitFor([&] { return uncovered(window) == std::optional<bool>(true); }, 10s))
        << "the window stayed covered after the terminal ended";
    xcb_unmap_window(connection_, window);
    xcb_flush(connection_);
    EXPECT_TRUE(waitFor([&] { return uncovered(window) == std::optional<bool>(false); }, 10s))
        << "an unmapped window read as uncovered";
    xcb_destroy_window(connection_, window);
    xcb_flush(connection_);
}

TEST_F(PanelStackingX11Test, AWindowKeptFromTheManagerIsJudgedAmongTheRootsChildren) {
    const auto window = makeWindow(true);
    EXPECT_TRUE(waitFor([&] { return uncovered(window) == std::optional<bool>(true); }, 10s));
    // Another window kept from the manager, mapped over it.
    const auto over = makeWindow(true);
    EXPECT_TRUE(waitFor([&] { return uncovered(window) == std::optional<bool>(false); }, 10s));
    EXPECT_EQ(uncovered(over), std::optional<bool>(true));
    xcb_destroy_window(connection_, over);
    xcb_flush(connection_);
    EXPECT_TRUE(waitFor([&] { return uncovered(window) == std::optional<bool>(true); }, 10s));
    xcb_destroy_window(connection_, window);
    xcb_flush(connection_);
    EXPECT_EQ(uncovered(window), std::optional<bool>(false));
}

} // namespace
} // namespace vorlane::platform::x11
