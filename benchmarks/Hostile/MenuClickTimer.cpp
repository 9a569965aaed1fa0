// Times right clicks to the menu each one opens, from X's own events: for each line "click" on
// its input it presses and releases the right button where the pointer stands (through the XTEST
// extension, as a user's click reaches the server) and prints the seconds until the server
// reported the next override-redirect window (a menu) mapped and that window's id, or "none" after
// the time-out given as its one argument (seconds, 20 by default). It prints "ready" once it hears
// the root's children, so that no map it is to time goes unheard: the hostile-input benchmark's
// menu timer.
#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// The first override-redirect window mapped before the deadline, none without one; the events
// before it are dropped.
xcb_window_t awaitMenuMap(xcb_connection_t* connection, Clock::time_point deadline) {
    while (true) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event,
                                                                                   &std::free);
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && map->override_redirect != 0) {
                return map->window;
            }
        }
        if (xcb_connection_has_error(connection) != 0) {
            return XCB_WINDOW_NONE;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return XCB_WINDOW_NONE;
        }
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&descriptor, 1, static_cast<int>(left.count()));
    }
}

// Drops what the server said before the click: a map before it is no menu of it.
void dropPending(xcb_connection_t* connection) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        std::free(event);
    }
}

void fakeButton(xcb_connection_t* connection, xcb_window_t root, std::uint8_t type) {
    xcb_test_fake_input(connection, type, 3, XCB_CURRENT_TIME, root, 0, 0, 0);
}

} // namespace

int main(int argc, char** argv) {
    const double timeout = argc > 1 ? std::atof(argv[1]) : 20.0;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "MenuClickTimer: no X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* error = xcb_request_check(
        connection,
        xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask));
    if (error != nullptr) {
        std::fprintf(stderr, "MenuClickTimer: the root's children cannot be heard\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
        if (line != "click") {
            continue;
        }
        // A round trip first, so that every event the server sent before the click is here to
        // drop.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        dropPending(connection);
        const auto started = Clock::now();
        fakeButton(connection, root, XCB_BUTTON_PRESS);
        fakeButton(connection, root, XCB_BUTTON_RELEASE);
        xcb_flush(connection);
        const xcb_window_t shown =
            awaitMenuMap(connection, started + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(timeout)));
        if (shown != XCB_WINDOW_NONE) {
            const std::chrono::duration<double> seconds = Clock::now() - started;
            std::printf("%.3f %u\n", seconds.count(), shown);
        } else {
            std::printf("none\n");
        }
        std::fflush(stdout);
    }
    xcb_disconnect(connection);
    return 0;
}
