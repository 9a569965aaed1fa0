// A desktop background as the programs that set one leave it: a pixmap named by _XROOTPMAP_ID on
// the root, painted with rectangles of given pixels over a first color, alive while this
// connection is (the property goes with it).
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace vorlane::test_support {

struct RootFill {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint32_t pixel = 0;
};

class RootBackground {
public:
    // The whole root in `pixel`, then each fill over it, in order.
    explicit RootBackground(std::uint32_t pixel, const std::vector<RootFill>& fills = {}) {
        connection = xcb_connect(nullptr, nullptr);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        width = screen->width_in_pixels;
        height = screen->height_in_pixels;
        pixmap = xcb_generate_id(connection);
        xcb_create_pixmap(connection, screen->root_depth, pixmap, screen->root, width, height);
        const xcb_gcontext_t context = xcb_generate_id(connection);
        xcb_create_gc(connection, context, pixmap, XCB_GC_FOREGROUND, &pixel);
        const xcb_rectangle_t all{0, 0, width, height};
        xcb_poly_fill_rectangle(connection, pixmap, context, 1, &all);
        for (const RootFill& fill : fills) {
            xcb_change_gc(connection, context, XCB_GC_FOREGROUND, &fill.pixel);
            const xcb_rectangle_t rect{fill.x, fill.y, fill.width, fill.height};
            xcb_poly_fill_rectangle(connection, pixmap, context, 1, &rect);
        }
        xcb_free_gc(connection, context);
        auto* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, 13, "_XROOTPMAP_ID"), nullptr);
        property = atom->atom;
        std::free(atom);
        root = screen->root;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, property, XCB_ATOM_PIXMAP, 32,
                            1, &pixmap);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    ~RootBackground() {
        xcb_delete_property(connection, root, property);
        xcb_free_pixmap(connection, pixmap);
        xcb_disconnect(connection);
    }
    RootBackground(const RootBackground&) = delete;
    RootBackground& operator=(const RootBackground&) = delete;

    xcb_connection_t* connection = nullptr;
    std::uint32_t pixmap = 0;
    std::uint32_t property = 0;
    std::uint32_t root = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
};

} // namespace vorlane::test_support
