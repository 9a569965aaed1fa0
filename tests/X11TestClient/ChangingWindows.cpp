// Windows whose pictures keep changing, as a real desktop's do (a video, a terminal, a page
// loading), for the benchmarks that read what the bar keeps of other programs' windows. It
// opens COUNT windows of W x H, each of a class of its own ("changing-<n>", n counting from
// INDEX + 1), with an icon at the sizes applications give (16 to 256 pixels), prints
// "window <id>" for each once all are mapped, and repaints every window every PERIOD
// milliseconds with bands that move and colours that change. It ends on SIGTERM or SIGINT, or
// when every window was closed through WM_DELETE_WINDOW.
//
//   X11ChangingWindows [--count N] [--index INDEX] [--size W,H] [--period MS]
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

volatile sig_atomic_t stopping = 0;

void stop(int) {
    stopping = 1;
}

xcb_atom_t intern(xcb_connection_t* connection, const char* name) {
    auto* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

std::uint32_t colour(int window, int tick, int band) {
    const auto part = [](int value) { return static_cast<std::uint32_t>(value & 0xff); };
    return (part(40 + window * 13 + tick * 7) << 16) | (part(90 + band * 29 + tick * 3) << 8) |
           part(160 + window * 31 + band * 11);
}

// Bands of changing colours that move by a step each tick, so no two pictures of a window are
// the same and no picture is one flat colour.
void paint(xcb_connection_t* connection, xcb_window_t window, xcb_gcontext_t gc, int index,
           int tick, int width, int height) {
    constexpr int bands = 12;
    const int bandHeight = height / bands + 1;
    const int shift = (tick * 9) % bandHeight;
    for (int band = -1; band < bands; ++band) {
        const std::uint32_t value = colour(index, tick, band + 1);
        xcb_change_gc(connection, gc, XCB_GC_FOREGROUND, &value);
        const xcb_rectangle_t rectangle{0, static_cast<std::int16_t>(band * bandHeight + shift),
                                        static_cast<std::uint16_t>(width),
                                        static_cast<std::uint16_t>(bandHeight)};
        xcb_poly_fill_rectangle(connection, window, gc, 1, &rectangle);
    }
    // A block that crosses the window, as a cursor or a moving picture would.
    const std::uint32_t light = 0xf0f0f0;
    xcb_change_gc(connection, gc, XCB_GC_FOREGROUND, &light);
    const xcb_rectangle_t block{static_cast<std::int16_t>((tick * 37) % std::max(1, width - 120)),
                                static_cast<std::int16_t>((tick * 23) % std::max(1, height - 90)),
                                120, 90};
    xcb_poly_fill_rectangle(connection, window, gc, 1, &block);
}

// _NET_WM_ICON: a square at each size many applications give, each a width, a height and its
// ARGB pixels, a disc of the window's colour on a clear ground.
std::vector<std::uint32_t> icon(int index) {
    std::vector<std::uint32_t> icons;
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        icons.push_back(static_cast<std::uint32_t>(side));
        icons.push_back(static_cast<std::uint32_t>(side));
        const double centre = (side - 1) / 2.0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const double dx = x - centre;
                const double dy = y - centre;
                const bool inside = dx * dx + dy * dy <= centre * centre;
                icons.push_back(inside ? 0xff000000u | colour(index, 0, y * 12 / side) : 0u);
            }
        }
    }
    return icons;
}

} // namespace

int main(int argc, char** argv) {
    int count = 16;
    int width = 1920;
    int height = 1080;
    int period = 250;
    int first = 0;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        const bool hasValue = index + 1 < argc;
        if (argument == "--count" && hasValue) {
            count = std::atoi(argv[++index]);
        } else if (argument == "--size" && hasValue) {
            if (std::sscanf(argv[++index], "%d,%d", &width, &height) != 2) {
                std::fprintf(stderr, "X11ChangingWindows: --size takes W,H\n");
                return 2;
            }
        } else if (argument == "--index" && hasValue) {
            first = std::atoi(argv[++index]);
        } else if (argument == "--period" && hasValue) {
            period = std::atoi(argv[++index]);
        } else {
            std::fprintf(stderr, "X11ChangingWindows: unknown argument %s\n", argument.c_str());
            return 2;
        }
    }
    if (count < 1 || width < 130 || height < 100 || period < 10) {
        std::fprintf(stderr, "X11ChangingWindows: needs a count, a size of at least 130,100 and a "
                             "period of at least 10 ms\n");
        return 2;
    }
    ::signal(SIGTERM, stop);
    ::signal(SIGINT, stop);

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "X11ChangingWindows: cannot open the display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t protocols = intern(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = intern(connection, "WM_DELETE_WINDOW");
    const xcb_atom_t netName = intern(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = intern(connection, "UTF8_STRING");
    const xcb_atom_t netPid = intern(connection, "_NET_WM_PID");

    const xcb_atom_t netIcon = intern(connection, "_NET_WM_ICON");

    std::vector<xcb_window_t> windows;
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    for (int index = first; index < first + count; ++index) {
        const xcb_window_t window = xcb_generate_id(connection);
        const std::uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root,
                          static_cast<std::int16_t>(index * 8),
                          static_cast<std::int16_t>(index * 8), static_cast<std::uint16_t>(width),
                          static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        const std::string title = "Changing window " + std::to_string(index + 1);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(title.size()),
                            title.data());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netName, utf8, 8,
                            static_cast<std::uint32_t>(title.size()), title.data());
        // WM_CLASS: the instance and the class, each ended by a NUL.
        const std::string name = "changing-" + std::to_string(index + 1);
        const std::string wmClass = name + '\0' + "Changing" + std::to_string(index + 1) + '\0';
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                            XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(wmClass.size()),
                            wmClass.data());
        const std::uint32_t pid = static_cast<std::uint32_t>(::getpid());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netPid, XCB_ATOM_CARDINAL,
                            32, 1, &pid);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32,
                            1, &deleteWindow);
        const std::vector<std::uint32_t> icons = icon(index);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netIcon, XCB_ATOM_CARDINAL,
                            32, static_cast<std::uint32_t>(icons.size()), icons.data());
        if (windows.empty()) {
            xcb_create_gc(connection, gc, window, 0, nullptr);
        }
        xcb_map_window(connection, window);
        windows.push_back(window);
    }
    xcb_flush(connection);

    std::set<xcb_window_t> unmapped(windows.begin(), windows.end());
    std::set<xcb_window_t> open(windows.begin(), windows.end());
    bool announced = false;
    int tick = 0;
    auto next = std::chrono::steady_clock::now();
    const int descriptor = xcb_get_file_descriptor(connection);
    while (!stopping && !open.empty()) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const auto type = event->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY) {
                unmapped.erase(reinterpret_cast<xcb_map_notify_event_t*>(event)->window);
            } else if (type == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == protocols && message->data.data32[0] == deleteWindow) {
                    xcb_destroy_window(connection, message->window);
                    open.erase(message->window);
                }
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection)) {
            return 1;
        }
        if (!announced && unmapped.empty()) {
            announced = true;
            for (const xcb_window_t window : windows) {
                std::printf("window %u\n", window);
            }
            std::fflush(stdout);
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= next) {
            int index = first;
            for (const xcb_window_t window : windows) {
                if (open.contains(window)) {
                    paint(connection, window, gc, index, tick, width, height);
                }
                ++index;
            }
            ++tick;
            xcb_flush(connection);
            next = now + std::chrono::milliseconds(period);
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
            next - std::chrono::steady_clock::now());
        pollfd watched{descriptor, POLLIN, 0};
        ::poll(&watched, 1, int(std::max<long long>(0, wait.count())));
    }
    xcb_disconnect(connection);
    return 0;
}
