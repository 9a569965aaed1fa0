// The root's stack read top down, with each window's geometry and input shape.
#include "Platform/X11/X11WindowHitTest.h"

#include "Platform/Scheduling/MainThread.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace vorlane::platform::x11 {

struct X11WindowHitTest::Connection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    bool shapes = false;

    ~Connection() {
        if (connection) {
            xcb_disconnect(connection);
        }
    }
};

namespace {

template <typename Reply> struct Freed {
    Reply* reply = nullptr;
    explicit Freed(Reply* taken) : reply(taken) {}
    ~Freed() { std::free(reply); }
    Freed(const Freed&) = delete;
    Freed& operator=(const Freed&) = delete;
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

// The children of the window, bottom of the stack first; none when it cannot be read.
std::optional<std::vector<xcb_window_t>> childrenOf(xcb_connection_t* connection,
                                                    xcb_window_t window) {
    const Freed tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree) {
        return std::nullopt;
    }
    const auto* children = xcb_query_tree_children(tree.reply);
    return std::vector<xcb_window_t>(children,
                                     children + xcb_query_tree_children_length(tree.reply));
}

} // namespace

std::unique_ptr<X11WindowHitTest> X11WindowHitTest::open(const char* displayName) {
    int screenNumber = 0;
    auto connection = std::make_unique<Connection>();
    connection->connection = xcb_connect(displayName, &screenNumber);
    if (!connection->connection || xcb_connection_has_error(connection->connection)) {
        return nullptr;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection->connection));
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        return nullptr;
    }
    connection->root = screens.data->root;
    const auto* shape = xcb_get_extension_data(connection->connection, &xcb_shape_id);
    connection->shapes = shape && shape->present;
    return std::unique_ptr<X11WindowHitTest>(new X11WindowHitTest(std::move(connection)));
}

X11WindowHitTest::X11WindowHitTest(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

X11WindowHitTest::~X11WindowHitTest() = default;

std::optional<std::uint64_t> X11WindowHitTest::topLevelOf(std::uint64_t window) {
    assertMainThread("X11WindowHitTest.topLevelOf");
    auto* connection = connection_->connection;
    auto current = static_cast<xcb_window_t>(window);
    // A window manager nests a window a few levels deep at most; the bound only guards a tree
    // that changes under the walk.
    for (int depth = 0; depth < 16; ++depth) {
        const Freed tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, current), nullptr));
        if (!tree) {
            return std::nullopt;
        }
        if (tree->parent == connection_->root || tree->parent == XCB_WINDOW_NONE) {
            return current;
        }
        current = tree->parent;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> X11WindowHitTest::windowAt(Point displayPoint,
                                                        std::optional<std::uint64_t> passingOver) {
    assertMainThread("X11WindowHitTest.windowAt");
    if (!std::isfinite(displayPoint.x) || !std::isfinite(displayPoint.y)) {
        return std::nullopt;
    }
    auto* connection = connection_->connection;
    const auto stack = childrenOf(connection, connection_->root);
    if (!stack) {
        return std::nullopt;
    }
    std::optional<std::uint64_t> passed;
    if (passingOver) {
        passed = topLevelOf(*passingOver);
        if (!passed) {
            return std::nullopt;
        }
    }
    const double x = displayPoint.x;
    const double y = displayPoint.y;
    for (auto top = stack->rbegin(); top != stack->rend(); ++top) {
        const xcb_window_t window = *top;
        if (passed && window == *passed) {
            continue;
        }
        const Freed attributes(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, window), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
            continue;
        }
        const Freed geometry(
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
        if (!geometry) {
            continue;
        }
        const double left = geometry->x;
        const double topEdge = geometry->y;
        const double border = geometry->border_width;
        const double width = geometry->width + 2 * border;
        const double height = geometry->height + 2 * border;
        if (x < left || y < topEdge || x >= left + width || y >= topEdge + height) {
            continue;
        }
        if (connection_->shapes) {
            // Shape rectangles stand in the window's own coordinates, inside its border.
            const double inX = x - left - border;
            const double inY = y - topEdge - border;
            const Freed input(xcb_shape_get_rectangles_reply(
                connection, xcb_shape_get_rectangles(connection, window, XCB_SHAPE_SK_INPUT),
                nullptr));
            if (input) {
                const auto* rectangles = xcb_shape_get_rectangles_rectangles(input.reply);
                const int count = xcb_shape_get_rectangles_rectangles_length(input.reply);
                bool holds = false;
                for (int index = 0; index < count && !holds; ++index) {
                    const auto& area = rectangles[index];
                    holds = inX >= area.x && inY >= area.y && inX < area.x + area.width &&
                            inY < area.y + area.height;
                }
                if (!holds) {
                    continue;
                }
            }
        }
        return window;
    }
    return connection_->root;
}

} // namespace vorlane::platform::x11
