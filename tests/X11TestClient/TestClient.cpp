// A tiny X11 program whose windows carry exactly the properties a test asks for, for the live
// desktop's integration tests and benchmark. It prints "window <id>" for each window once the
// windows are mapped, draws stripes (so captures see varied content), answers pings, and exits
// when its last window is closed through WM_DELETE_WINDOW. With --ignore-close it refuses every
// close request, printing "ignored close" for each, as a hung or stubborn program would. With
// --no-ping its windows do not offer to answer pings, as many older programs' do not; with
// --ping-to-structure it answers them sent to the root's structure watchers, as Qt's windows do,
// rather than its substructure's. With
// --max-size W,H its windows ask the window manager never to make them larger than that, with
// --min-size W,H never smaller (both the same size: a window that cannot be resized). With
// --report-presses it prints "press <button> <root x> <root y>" for each pointer button pressed
// on a window, with --report-keys "key <X key code> <window>" for each key pressed while one of
// its windows has the keyboard focus. With --focus-child each window keeps the focus the way
// many toolkits do: it takes the focus when the window manager offers it (WM_TAKE_FOCUS) and
// puts it on an input-only child of its own, so the X server names the child, not the window
// the window manager manages, as the focused window. With --claim-pid P its windows name process P
// in _NET_WM_PID instead of its own, as a hostile client may. With --title-bytes N the title is
// repeated until it is N bytes long (a megabyte, say, which no command line takes). With
// --iconic its windows ask to start minimized, as a session restores windows it had minimized. Each
// --window-class adds one window of that class, in order (all from this one process, as one
// program shows the windows of several applications), and each is printed as
// "window <id> <instance>".
//
//   X11TestClient [--title T] [--class instance,Class] [--app-id ID] [--type normal|dialog|utility]
//                 [--count N] [--no-pid] [--claim-pid P] [--ignore-close] [--no-ping]
//                 [--ping-to-structure]
//                 [--icon SIDE:RRGGBB]... [--max-size W,H] [--min-size W,H] [--report-presses]
//                 [--report-keys] [--focus-child] [--iconic] [--title-bytes N]
//                 [--window-class instance,Class]... [FILE]
//
// Each --icon adds a square icon of one opaque colour to the windows' _NET_WM_ICON, in order.
#include <xcb/xcb.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

xcb_atom_t intern(xcb_connection_t* connection, const std::string& name) {
    auto* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

void setText(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
             xcb_atom_t type, const std::string& text) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        static_cast<std::uint32_t>(text.size()), text.data());
}

void setCardinals(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                  xcb_atom_t type, const std::vector<std::uint32_t>& values) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                        static_cast<std::uint32_t>(values.size()), values.data());
}

void draw(xcb_connection_t* connection, xcb_window_t window, xcb_gcontext_t light,
          xcb_gcontext_t dark) {
    std::vector<xcb_rectangle_t> stripes;
    for (std::int16_t x = 0; x < 2000; x += 16) {
        stripes.push_back(xcb_rectangle_t{x, 0, 8, 2000});
    }
    const xcb_rectangle_t all{0, 0, 2000, 2000};
    xcb_poly_fill_rectangle(connection, window, dark, 1, &all);
    xcb_poly_fill_rectangle(connection, window, light, static_cast<std::uint32_t>(stripes.size()),
                            stripes.data());
}

} // namespace

int main(int argc, char** argv) {
    std::string title = "Test window";
    std::string instance = "vorlane-test-client";
    std::string windowClass = "VorlaneTestClient";
    std::string applicationID;
    std::string type = "normal";
    int count = 1;
    // One window for each, in order (--window-class), instead of `count` of one class.
    std::vector<std::pair<std::string, std::string>> windowClasses;
    bool withPid = true;
    std::uint32_t claimedPid = static_cast<std::uint32_t>(::getpid());
    bool ignoresClose = false;
    bool takesPings = true;
    bool pingsToStructure = false;
    bool reportsPresses = false;
    bool reportsKeys = false;
    bool focusChild = false;
    bool iconic = false;
    std::uint32_t maxWidth = 0;
    std::uint32_t maxHeight = 0;
    std::uint32_t minWidth = 0;
    std::uint32_t minHeight = 0;
    std::vector<std::uint32_t> icons;
    // A panel's reservation along the top of the screen (--strut-top), in pixels.
    std::uint32_t strutTop = 0;
    // A panel along the whole bottom edge of the screen, this many pixels deep (--dock-bottom):
    // a dock window standing there and reserving its strip.
    std::uint32_t dockBottom = 0;
    // A title padded to this many bytes (--title-bytes), longer than the command line takes.
    std::size_t titleBytes = 0;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        const bool hasValue = index + 1 < argc;
        if (argument == "--title" && hasValue) {
            title = argv[++index];
        } else if (argument == "--title-bytes" && hasValue) {
            titleBytes = static_cast<std::size_t>(std::strtoul(argv[++index], nullptr, 10));
        } else if (argument == "--class" && hasValue) {
            const std::string value = argv[++index];
            const auto comma = value.find(',');
            instance = value.substr(0, comma);
            windowClass = comma == std::string::npos ? value : value.substr(comma + 1);
        } else if (argument == "--window-class" && hasValue) {
            const std::string value = argv[++index];
            const auto comma = value.find(',');
            windowClasses.emplace_back(value.substr(0, comma), comma == std::string::npos
                                                                   ? value
                                                                   : value.substr(comma + 1));
        } else if (argument == "--app-id" && hasValue) {
            applicationID = argv[++index];
        } else if (argument == "--type" && hasValue) {
            type = argv[++index];
        } else if (argument == "--count" && hasValue) {
            count = std::atoi(argv[++index]);
        } else if (argument == "--no-pid") {
            withPid = false;
        } else if (argument == "--claim-pid" && hasValue) {
            claimedPid = static_cast<std::uint32_t>(std::strtoul(argv[++index], nullptr, 10));
        } else if (argument == "--ignore-close") {
            ignoresClose = true;
        } else if (argument == "--no-ping") {
            takesPings = false;
        } else if (argument == "--ping-to-structure") {
            pingsToStructure = true;
        } else if (argument == "--report-presses") {
            reportsPresses = true;
        } else if (argument == "--report-keys") {
            reportsKeys = true;
        } else if (argument == "--focus-child") {
            focusChild = true;
        } else if (argument == "--iconic") {
            iconic = true;
        } else if ((argument == "--max-size" || argument == "--min-size") && hasValue) {
            const std::string value = argv[++index];
            const auto comma = value.find(',');
            const auto width =
                static_cast<std::uint32_t>(std::atoi(value.substr(0, comma).c_str()));
            const auto height =
                comma == std::string::npos
                    ? width
                    : static_cast<std::uint32_t>(std::atoi(value.substr(comma + 1).c_str()));
            (argument == "--max-size" ? maxWidth : minWidth) = width;
            (argument == "--max-size" ? maxHeight : minHeight) = height;
        } else if (argument == "--dock-bottom" && hasValue) {
            dockBottom = static_cast<std::uint32_t>(std::atoi(argv[++index]));
            type = "dock";
        } else if (argument == "--strut-top" && hasValue) {
            strutTop = static_cast<std::uint32_t>(std::atoi(argv[++index]));
        } else if (argument == "--icon" && hasValue) {
            const std::string value = argv[++index];
            const auto colon = value.find(':');
            const auto side = static_cast<std::uint32_t>(std::atoi(value.substr(0, colon).c_str()));
            const auto colour = colon == std::string::npos
                                    ? 0u
                                    : static_cast<std::uint32_t>(std::strtoul(
                                          value.substr(colon + 1).c_str(), nullptr, 16));
            icons.push_back(side);
            icons.push_back(side);
            icons.insert(icons.end(), std::size_t{side} * side, 0xFF000000u | colour);
        } else if (argument.rfind("--", 0) != 0) {
            // A file to open: the window is titled with its name, exactly as it came.
            const auto slash = argument.rfind('/');
            title = slash == std::string::npos ? argument : argument.substr(slash + 1);
        } else {
            std::fprintf(stderr, "X11TestClient: unknown argument %s\n", argument.c_str());
            return 2;
        }
    }

    if (titleBytes > title.size()) {
        const std::string unit = title.empty() ? std::string("x") : title + " ";
        title.reserve(titleBytes);
        while (title.size() < titleBytes) {
            title += unit.substr(0, titleBytes - title.size());
        }
    }

    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "X11TestClient: no display\n");
        return 1;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int index = 0; index < screenNumber; ++index) {
        xcb_screen_next(&screens);
    }
    xcb_screen_t* screen = screens.data;

    const xcb_atom_t utf8 = intern(connection, "UTF8_STRING");
    const xcb_atom_t netName = intern(connection, "_NET_WM_NAME");
    const xcb_atom_t netPid = intern(connection, "_NET_WM_PID");
    const xcb_atom_t windowType = intern(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t protocols = intern(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = intern(connection, "WM_DELETE_WINDOW");
    const xcb_atom_t ping = intern(connection, "_NET_WM_PING");
    const xcb_atom_t gtkApplicationID = intern(connection, "_GTK_APPLICATION_ID");
    const xcb_atom_t startupID = intern(connection, "_NET_STARTUP_ID");
    const xcb_atom_t netIcon = intern(connection, "_NET_WM_ICON");
    const xcb_atom_t takeFocus = intern(connection, "WM_TAKE_FOCUS");
    std::string typeName = "_NET_WM_WINDOW_TYPE_NORMAL";
    if (type == "dialog") {
        typeName = "_NET_WM_WINDOW_TYPE_DIALOG";
    } else if (type == "utility") {
        typeName = "_NET_WM_WINDOW_TYPE_UTILITY";
    } else if (type == "dock") {
        typeName = "_NET_WM_WINDOW_TYPE_DOCK";
    }
    const xcb_atom_t typeAtom = intern(connection, typeName);

    const xcb_gcontext_t light = xcb_generate_id(connection);
    const xcb_gcontext_t dark = xcb_generate_id(connection);
    const std::uint32_t lightColour = 0xE0C040;
    const std::uint32_t darkColour = 0x203060;
    xcb_create_gc(connection, light, screen->root, XCB_GC_FOREGROUND, &lightColour);
    xcb_create_gc(connection, dark, screen->root, XCB_GC_FOREGROUND, &darkColour);

    std::set<xcb_window_t> windows;
    // Each window's input-only child that takes its focus (--focus-child).
    std::vector<std::pair<xcb_window_t, xcb_window_t>> focusChildren;
    const std::uint32_t keyMask = reportsKeys ? std::uint32_t{XCB_EVENT_MASK_KEY_PRESS} : 0u;
    if (!windowClasses.empty()) {
        count = static_cast<int>(windowClasses.size());
    }
    // The instance each window was given, to print with its id.
    std::vector<std::pair<xcb_window_t, std::string>> classed;
    for (int index = 0; index < count; ++index) {
        const std::string& windowInstance =
            windowClasses.empty() ? instance : windowClasses[std::size_t(index)].first;
        std::string classText = windowInstance;
        classText.push_back('\0');
        classText += windowClasses.empty() ? windowClass : windowClasses[std::size_t(index)].second;
        classText.push_back('\0');
        const xcb_window_t window = xcb_generate_id(connection);
        const std::uint32_t values[] = {
            screen->black_pixel,
            XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                (reportsPresses ? std::uint32_t{XCB_EVENT_MASK_BUTTON_PRESS} : 0u) | keyMask};
        const bool docked = dockBottom > 0;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root,
                          static_cast<std::int16_t>(docked ? 0 : 40 + (index % 20) * 10),
                          static_cast<std::int16_t>(docked ? screen->height_in_pixels - dockBottom
                                                           : 40 + (index % 20) * 10),
                          docked ? screen->width_in_pixels : 320,
                          static_cast<std::uint16_t>(docked ? dockBottom : 200), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        const std::string windowTitle =
            count == 1 ? title : title + " " + std::to_string(index + 1);
        setText(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, windowTitle);
        setText(connection, window, netName, utf8, windowTitle);
        setText(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, classText);
        if (!applicationID.empty()) {
            setText(connection, window, gtkApplicationID, utf8, applicationID);
        }
        // The launch this window answers, as startup notification asks.
        if (const char* startup = std::getenv("DESKTOP_STARTUP_ID")) {
            setText(connection, window, startupID, utf8, startup);
        }
        if (withPid) {
            setCardinals(connection, window, netPid, XCB_ATOM_CARDINAL, {claimedPid});
        }
        setCardinals(connection, window, windowType, XCB_ATOM_ATOM, {typeAtom});
        if (!icons.empty()) {
            setCardinals(connection, window, netIcon, XCB_ATOM_CARDINAL, icons);
        }
        if (strutTop > 0) {
            // Left, right, top, bottom; the partial form adds where along each edge it runs.
            setCardinals(connection, window, intern(connection, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL,
                         {0, 0, strutTop, 0});
            setCardinals(connection, window, intern(connection, "_NET_WM_STRUT_PARTIAL"),
                         XCB_ATOM_CARDINAL,
                         {0, 0, strutTop, 0, 0, 0, 0, 0, 0,
                          static_cast<std::uint32_t>(screen->width_in_pixels) - 1, 0, 0});
        }
        if (dockBottom > 0) {
            setCardinals(connection, window, intern(connection, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL,
                         {0, 0, 0, dockBottom});
            setCardinals(connection, window, intern(connection, "_NET_WM_STRUT_PARTIAL"),
                         XCB_ATOM_CARDINAL,
                         {0, 0, 0, dockBottom, 0, 0, 0, 0, 0, 0, 0,
                          static_cast<std::uint32_t>(screen->width_in_pixels) - 1});
        }
        if (maxWidth > 0 || minWidth > 0) {
            // WM_NORMAL_HINTS with only the minimum (PMinSize) and maximum (PMaxSize) given.
            std::vector<std::uint32_t> hints(18, 0);
            hints[0] = (minWidth > 0 ? 1u << 4 : 0u) | (maxWidth > 0 ? 1u << 5 : 0u);
            hints[5] = minWidth;
            hints[6] = minHeight;
            hints[7] = maxWidth;
            hints[8] = maxHeight;
            setCardinals(connection, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                         hints);
        }
        std::vector<std::uint32_t> offered{deleteWindow};
        if (takesPings) {
            offered.push_back(ping);
        }
        if (focusChild) {
            offered.push_back(takeFocus);
            // WM_HINTS with the input field given (InputHint), and true.
            setCardinals(connection, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS,
                         {1u | (iconic ? 2u : 0u), 1, iconic ? 3u : 0u, 0, 0, 0, 0, 0, 0});
            const xcb_window_t child = xcb_generate_id(connection);
            const std::uint32_t childEvents[] = {keyMask};
            xcb_create_window(connection, XCB_COPY_FROM_PARENT, child, window, -1, -1, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                              childEvents);
            xcb_map_window(connection, child);
            focusChildren.emplace_back(window, child);
        }
        if (iconic && !focusChild) {
            // WM_HINTS with only the initial state given (StateHint), and iconic.
            setCardinals(connection, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS,
                         {2, 0, 3, 0, 0, 0, 0, 0, 0});
        }
        setCardinals(connection, window, protocols, XCB_ATOM_ATOM, offered);
        xcb_map_window(connection, window);
        windows.insert(window);
        classed.emplace_back(window, windowInstance);
    }
    xcb_flush(connection);
    if (!windowClasses.empty()) {
        for (const auto& [window, windowInstance] : classed) {
            std::printf("window %u %s\n", window, windowInstance.c_str());
        }
    } else {
        for (const auto window : windows) {
            std::printf("window %u\n", window);
        }
    }
    std::fflush(stdout);

    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const auto kind = event->response_type & 0x7f;
        if (kind == XCB_KEY_PRESS) {
            const auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
            std::printf("key %u %u\n", static_cast<unsigned>(press->detail), press->event);
            std::fflush(stdout);
        } else if (kind == XCB_BUTTON_PRESS) {
            const auto* press = reinterpret_cast<xcb_button_press_event_t*>(event);
            std::printf("press %u %d %d\n", static_cast<unsigned>(press->detail), press->root_x,
                        press->root_y);
            std::fflush(stdout);
        } else if (kind == XCB_EXPOSE) {
            const auto* expose = reinterpret_cast<xcb_expose_event_t*>(event);
            draw(connection, expose->window, light, dark);
            xcb_flush(connection);
        } else if (kind == XCB_CLIENT_MESSAGE) {
            auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            if (message->type == protocols && message->data.data32[0] == deleteWindow &&
                ignoresClose) {
                std::printf("ignored close\n");
                std::fflush(stdout);
            } else if (message->type == protocols && message->data.data32[0] == deleteWindow) {
                xcb_destroy_window(connection, message->window);
                windows.erase(message->window);
                xcb_flush(connection);
                if (windows.empty()) {
                    std::free(event);
                    break;
                }
            } else if (message->type == protocols && message->data.data32[0] == takeFocus) {
                // The focus goes to the window's child, at the time the offer names.
                for (const auto& [owner, child] : focusChildren) {
                    if (owner == message->window) {
                        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, child,
                                            message->data.data32[1]);
                        xcb_flush(connection);
                    }
                }
            } else if (message->type == protocols && message->data.data32[0] == ping) {
                // The answer goes back to the root, where the window manager (and the bar)
                // listen for it.
                message->window = screen->root;
                xcb_send_event(connection, 0, screen->root,
                               (pingsToStructure ? XCB_EVENT_MASK_STRUCTURE_NOTIFY
                                                 : XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY) |
                                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                               reinterpret_cast<const char*>(message));
                xcb_flush(connection);
            }
        }
        std::free(event);
    }
    xcb_disconnect(connection);
    return 0;
}
