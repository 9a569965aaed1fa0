// A tiny X11 program whose one window draws itself, in one colour, only when the server asks it
// to draw the whole window (when it is mapped) or when it is clicked, never when the server asks
// for a part, as some programs leave such parts; it has no background, so whatever the server
// put there stays. It asks for its place and size (user-given, so the window manager keeps
// them), carries a square icon of one colour in _NET_WM_ICON, and prints "window <id>" once it
// has first drawn. It runs until it is ended.
//
//   X11StillClient --title T --class instance,Class --colour RRGGBB --icon RRGGBB
//                  --geometry WxH+X+Y
#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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

std::uint32_t colourOf(const char* text) {
    return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 16)) & 0xFFFFFFu;
}

} // namespace

int main(int argc, char** argv) {
    std::string title = "Still window";
    std::string instance = "vorlane-still-client";
    std::string windowClass = "VorlaneStillClient";
    std::uint32_t colour = 0x808080;
    std::uint32_t iconColour = 0x00FFFF;
    int width = 400;
    int height = 300;
    int x = 0;
    int y = 0;
    for (int index = 1; index + 1 < argc; index += 2) {
        const std::string argument = argv[index];
        const char* value = argv[index + 1];
        if (argument == "--title") {
            title = value;
        } else if (argument == "--class") {
            const std::string both = value;
            const auto comma = both.find(',');
            instance = both.substr(0, comma);
            windowClass = comma == std::string::npos ? both : both.substr(comma + 1);
        } else if (argument == "--colour") {
            colour = colourOf(value);
        } else if (argument == "--icon") {
            iconColour = colourOf(value);
        } else if (argument == "--geometry") {
            if (std::sscanf(value, "%dx%d+%d+%d", &width, &height, &x, &y) != 4) {
                std::fprintf(stderr, "X11StillClient: bad geometry %s\n", value);
                return 2;
            }
        } else {
            std::fprintf(stderr, "X11StillClient: unknown argument %s\n", argument.c_str());
            return 2;
        }
    }

    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "X11StillClient: no display\n");
        return 1;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int index = 0; index < screenNumber; ++index) {
        xcb_screen_next(&screens);
    }
    xcb_screen_t* screen = screens.data;

    const xcb_window_t window = xcb_generate_id(connection);
    // No background: the server paints nothing of its own, so what the window shows is only
    // what it drew and what the server left there.
    const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE,
                                    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root,
                      static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);

    const xcb_atom_t utf8 = intern(connection, "UTF8_STRING");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(title.size()), title.data());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        intern(connection, "_NET_WM_NAME"), utf8, 8,
                        static_cast<std::uint32_t>(title.size()), title.data());
    std::string classes = instance;
    classes.push_back('\0');
    classes += windowClass;
    classes.push_back('\0');
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(classes.size()),
                        classes.data());
    const auto pid = static_cast<std::uint32_t>(::getpid());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        intern(connection, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    // WM_NORMAL_HINTS: user-given position and size (flags 1 and 2), then x, y, width, height.
    std::vector<std::uint32_t> hints(18, 0);
    hints[0] = 1 | 2;
    hints[1] = static_cast<std::uint32_t>(x);
    hints[2] = static_cast<std::uint32_t>(y);
    hints[3] = static_cast<std::uint32_t>(width);
    hints[4] = static_cast<std::uint32_t>(height);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, static_cast<std::uint32_t>(hints.size()),
                        hints.data());
    constexpr std::uint32_t iconSide = 32;
    std::vector<std::uint32_t> icon{iconSide, iconSide};
    icon.insert(icon.end(), std::size_t{iconSide} * iconSide, 0xFF000000u | iconColour);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        intern(connection, "_NET_WM_ICON"), XCB_ATOM_CARDINAL, 32,
                        static_cast<std::uint32_t>(icon.size()), icon.data());

    const xcb_gcontext_t paint = xcb_generate_id(connection);
    xcb_create_gc(connection, paint, window, XCB_GC_FOREGROUND, &colour);
    xcb_map_window(connection, window);
    xcb_flush(connection);

    bool told = false;
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const auto* exposure = reinterpret_cast<const xcb_expose_event_t*>(event);
        const bool whole = (event->response_type & 0x7F) == XCB_EXPOSE && exposure->x == 0 &&
                           exposure->y == 0 && exposure->width == width &&
                           exposure->height == height;
        if (whole || (event->response_type & 0x7F) == XCB_BUTTON_PRESS) {
            const xcb_rectangle_t all{0, 0, static_cast<std::uint16_t>(width),
                                      static_cast<std::uint16_t>(height)};
            xcb_poly_fill_rectangle(connection, window, paint, 1, &all);
            // Drawn before it says so: a round trip has the server done with the drawing.
            std::free(
                xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
            if (!told) {
                told = true;
                std::printf("window %u\n", window);
                std::fflush(stdout);
            }
        }
        std::free(event);
    }
    return 0;
}
