// Whether a panel stands uncovered, asked of a real window manager: a managed window alone is
// uncovered, a full-screen terminal raised over it covers it, and it is uncovered again once the
// terminal is gone. Whether a compositing manager runs, the blur it announces and the other
// panels' struts, followed from the server's notices. The waits read the server's events on the
// root until the answer comes, never a fixed pause.
#include "Platform/X11/X11PanelWindowSystem.h"
#include "tests/PlatformX11/ChildProcess.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

    // Reads the server's events until the condition holds, at most `limit`; each event is shown
    // to `seen` as well, once heard.
    bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit,
                 const std::function<void(const xcb_generic_event_t&)>& seen = {}) {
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
                // As the toolkit's event filter hands them on in the program.
                system_->heard(event);
                if (seen) {
                    seen(*event);
                }
                std::free(event);
            }
        }
        return true;
    }

    std::optional<bool> uncovered(xcb_window_t window) { return system_->standsUncovered(window); }

    static xcb_atom_t atomOn(xcb_connection_t* connection, const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    }

    // Takes the compositing manager's selection on `manager` as a manager starting does: with a
    // window of its own, returned.
    xcb_window_t takeManagersSelection(xcb_connection_t* manager) {
        const xcb_window_t window = xcb_generate_id(manager);
        xcb_create_window(manager, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(manager, window, atomOn(manager, "_NET_WM_CM_S0"),
                                XCB_CURRENT_TIME);
        xcb_flush(manager);
        return window;
    }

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

// Whether a compositing manager runs, followed from the notices of its selection's owner once
// the connection's events are heard: a manager takes the selection, then goes by each of the
// two ways a manager ends (its window destroyed, its connection closed).
TEST_F(PanelStackingX11Test, CompositingFollowsTheOwnerOfTheManagersSelection) {
    if (system_->compositing()) {
        GTEST_SKIP() << "a compositing manager runs on this display";
    }
    for (const bool closesConnection : {false, true}) {
        SCOPED_TRACE(closesConnection ? "the manager's connection closed"
                                      : "the manager's window destroyed");
        xcb_connection_t* manager = xcb_connect(nullptr, nullptr);
        ASSERT_FALSE(xcb_connection_has_error(manager));
        const xcb_window_t window = takeManagersSelection(manager);
        EXPECT_TRUE(waitFor([&] { return system_->compositing(); }, 10s))
            << "the manager taking the selection was never seen";
        if (closesConnection) {
            xcb_disconnect(manager);
        } else {
            xcb_destroy_window(manager, window);
            xcb_flush(manager);
        }
        EXPECT_TRUE(waitFor([&] { return !system_->compositing(); }, 10s))
            << "the manager's end was never seen";
        if (!closesConnection) {
            xcb_disconnect(manager);
        }
    }
}

// The blur a compositing manager announces on the root, read again as the announcement comes and
// goes.
TEST_F(PanelStackingX11Test, TheBlurAnnouncedOnTheRootIsReadAgainWhenItChanges) {
    if (system_->compositing()) {
        GTEST_SKIP() << "a compositing manager runs on this display";
    }
    xcb_connection_t* manager = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(manager));
    const xcb_atom_t blur = atomOn(manager, "_KDE_NET_WM_BLUR_BEHIND_REGION");
    (void)takeManagersSelection(manager);
    ASSERT_TRUE(waitFor([&] { return system_->compositing(); }, 10s))
        << "the manager taking the selection was never seen";
    EXPECT_FALSE(system_->blursBehind()) << "a blur was read before any was announced";
    const std::uint32_t none = 0;
    xcb_change_property(manager, XCB_PROP_MODE_REPLACE, root_, blur, XCB_ATOM_CARDINAL, 32, 1,
                        &none);
    xcb_flush(manager);
    EXPECT_TRUE(waitFor([&] { return system_->blursBehind(); }, 10s))
        << "the blur announced was never read";
    xcb_delete_property(manager, root_, blur);
    xcb_flush(manager);
    EXPECT_TRUE(waitFor([&] { return !system_->blursBehind(); }, 10s))
        << "the blur taken back was still read";
    xcb_disconnect(manager);
    EXPECT_TRUE(waitFor([&] { return !system_->compositing(); }, 10s));
}

// The struts of another program's panel, kept between readings once events are heard: read
// anew when the panel changes them or the root resizes, gone with its window, and no other's
// once declared as the program's own; what the connection heard of the window before stays.
// The window manager's changes of a panel's states are spared the toolkit (which would read each
// back, a round trip), those of any other window are not, nor the panel's other changes; nor the
// states of a window that has the panel's id once the panel is destroyed.
TEST_F(PanelStackingX11Test, ThePanelsStatesTheWindowManagerChangesAreSparedTheToolkit) {
    const xcb_atom_t wmState = atomOn(connection_, "WM_STATE");
    const xcb_atom_t netWmState = atomOn(connection_, "_NET_WM_STATE");
    const xcb_atom_t name = atomOn(connection_, "WM_NAME");
    // As the toolkit makes its windows: heard for their properties and structure.
    const auto managedWindow = [&] {
        const xcb_window_t window = xcb_generate_id(connection_);
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 300, 40, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &mask);
        return window;
    };
    const xcb_window_t panel = managedWindow();
    const xcb_window_t other = managedWindow();
    system_->declareStates(panel, PanelWindowStates{});
    // A state of the other window's own, which the manager keeps and adds to.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, other, netWmState, XCB_ATOM_ATOM, 32, 0,
                        nullptr);
    xcb_map_window(connection_, panel);
    xcb_map_window(connection_, other);
    const char title[] = "panel";
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, panel, name, XCB_ATOM_STRING, 8,
                        sizeof title - 1, title);
    xcb_flush(connection_);

    struct Heard {
        xcb_window_t window;
        xcb_atom_t atom;
        bool spared;
    };
    std::vector<Heard> heard;
    const auto heardOf = [&](xcb_window_t window, xcb_atom_t atom) {
        return std::find_if(heard.begin(), heard.end(), [&](const Heard& one) {
            return one.window == window && one.atom == atom;
        });
    };
    ASSERT_TRUE(waitFor(
        [&] {
            return heardOf(panel, wmState) != heard.end() &&
                   heardOf(other, wmState) != heard.end() && heardOf(panel, name) != heard.end();
        },
        10s,
        [&](const xcb_generic_event_t& event) {
            if ((event.response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
                const auto& changed = reinterpret_cast<const xcb_property_notify_event_t&>(event);
                heard.push_back({changed.window, changed.atom, system_->sparesToolkit(&event)});
            }
        }))
        << "the window manager never put WM_STATE on both windows";
    for (const auto& one : heard) {
        const bool state = one.atom == wmState || one.atom == netWmState;
        EXPECT_EQ(one.spared, one.window == panel && state)
            << "window " << one.window << " (the panel is " << panel << "), atom " << one.atom;
    }

    xcb_destroy_window(connection_, panel);
    xcb_flush(connection_);
    bool destroyed = false;
    ASSERT_TRUE(waitFor([&] { return destroyed; }, 10s,
                        [&](const xcb_generic_event_t& event) {
                            destroyed |=
                                (event.response_type & 0x7F) == XCB_DESTROY_NOTIFY &&
                                reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window ==
                                    panel;
                        }))
        << "the panel's end was never heard";
    xcb_property_notify_event_t reused{};
    reused.response_type = XCB_PROPERTY_NOTIFY;
    reused.window = panel;
    reused.atom = netWmState;
    EXPECT_FALSE(system_->sparesToolkit(&reused));
    xcb_destroy_window(connection_, other);
    xcb_flush(connection_);
}

TEST_F(PanelStackingX11Test, AnotherPanelsStrutsAreReadAgainWhenTheyChange) {
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    const xcb_atom_t partial = atomOn(other, "_NET_WM_STRUT_PARTIAL");
    const xcb_window_t panel = xcb_generate_id(other);
    xcb_create_window(other, XCB_COPY_FROM_PARENT, panel, root_, 0, 0, 200, 30, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const auto declare = [&](std::vector<std::uint32_t> strut) {
        xcb_change_property(other, XCB_PROP_MODE_REPLACE, panel, partial, XCB_ATOM_CARDINAL, 32,
                            std::uint32_t(strut.size()), strut.data());
        xcb_flush(other);
    };
    // Left, right, top, bottom, then where each runs along its edge.
    declare({0, 0, 30, 0, 0, 0, 0, 0, 0, 199, 0, 0});
    // The server serves each connection in its own turn: the window is waited for as made
    // before this connection asks anything of it, or the ask may come first and fail.
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    // What the toolkit hears of another program's window (a tray's end) stays heard.
    const std::uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_generic_error_t* refused = xcb_request_check(
        connection_,
        xcb_change_window_attributes_checked(connection_, panel, XCB_CW_EVENT_MASK, &structure));
    const bool heardStructure = refused == nullptr;
    std::free(refused);
    ASSERT_TRUE(heardStructure) << "the window's structure could not be heard";
    xcb_map_window(other, panel);
    xcb_flush(other);
    const auto reads = [&](PanelWindowStrip::Edge edge, double thickness) {
        const auto strips = system_->stripsOfOthers();
        if (!strips) {
            return false;
        }
        return std::any_of(strips->begin(), strips->end(), [&](const PanelWindowStrip& strip) {
            const double across =
                edge == PanelWindowStrip::Edge::top || edge == PanelWindowStrip::Edge::bottom
                    ? strip.frame.height()
                    : strip.frame.width();
            return strip.edge == edge && across == thickness;
        });
    };
    EXPECT_TRUE(waitFor([&] { return reads(PanelWindowStrip::Edge::top, 30); }, 10s))
        << "the panel's strut along the top was never read";
    xcb_get_window_attributes_reply_t* heard = xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, panel), nullptr);
    ASSERT_NE(heard, nullptr);
    EXPECT_EQ(heard->your_event_mask & (structure | XCB_EVENT_MASK_PROPERTY_CHANGE),
              structure | XCB_EVENT_MASK_PROPERTY_CHANGE)
        << "the window's structure was no longer heard, or its properties not yet";
    std::free(heard);
    declare({0, 0, 0, 45, 0, 0, 0, 0, 0, 0, 0, 199});
    EXPECT_TRUE(waitFor(
        [&] {
            return reads(PanelWindowStrip::Edge::bottom, 45) &&
                   !reads(PanelWindowStrip::Edge::top, 30);
        },
        10s))
        << "the panel's strut moved to the bottom was never read";
    // A strut along the bottom lies where the root ends: read again once the root resizes.
    const auto bottomAt = [&](double y) {
        const auto strips = system_->stripsOfOthers();
        return strips && std::any_of(strips->begin(), strips->end(), [&](const auto& strip) {
                   return strip.edge == PanelWindowStrip::Edge::bottom && strip.frame.minY() == y;
               });
    };
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const auto resize = [&](int width, int height) {
        // xrandr fails over the output it cannot fit, having resized the root all the same.
        test_support::ChildProcess xrandr(
            {"xrandr", "--fb", std::to_string(width) + "x" + std::to_string(height)},
            test_support::ChildErrors::readAsOutput);
        (void)xrandr.waitForExit(10s);
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr);
        const bool resized = geometry && geometry->height == height;
        std::free(geometry);
        return resized;
    };
    EXPECT_TRUE(bottomAt(screen->height_in_pixels - 45))
        << "the strut along the bottom was not measured from the root's far edge";
    ASSERT_TRUE(resize(screen->width_in_pixels - 280, screen->height_in_pixels - 100))
        << "xrandr did not make the root smaller";
    EXPECT_TRUE(waitFor([&] { return bottomAt(screen->height_in_pixels - 100 - 45); }, 10s))
        << "the strut was read against the root's former size";
    ASSERT_TRUE(resize(screen->width_in_pixels, screen->height_in_pixels))
        << "xrandr did not give the root its size back";
    EXPECT_TRUE(waitFor([&] { return bottomAt(screen->height_in_pixels - 45); }, 10s))
        << "the strut was read against the root's smaller size";
    // Declared here, the window is the program's own: at once no other's, its strut neither.
    system_->declareStrip(
        panel, PanelWindowStrip{PanelWindowStrip::Edge::bottom,
                                Rect{{0, double(screen->height_in_pixels) - 20}, {200, 20}}});
    EXPECT_FALSE(reads(PanelWindowStrip::Edge::bottom, 45))
        << "the window declared here still counted among the others";
    EXPECT_FALSE(reads(PanelWindowStrip::Edge::bottom, 20)) << "the strut declared here was read";
    xcb_destroy_window(other, panel);
    xcb_flush(other);
    EXPECT_TRUE(waitFor([&] { return !reads(PanelWindowStrip::Edge::bottom, 45); }, 10s))
        << "the strut of a panel gone was still read";
    xcb_disconnect(other);
}

} // namespace
} // namespace vorlane::platform::x11
