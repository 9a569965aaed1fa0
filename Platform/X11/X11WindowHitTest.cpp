// The root's stack read top down, with each window's geometry and input shape.
#include "Platform/X11/X11WindowHitTest.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/X11/XcbConnection.h"
#include "Platform/X11/XcbReply.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cmath>
#include <utility>
#include <vector>

namespace vorlane::platform::x11 {

namespace {

// The children of the window, bottom of the stack first; none when it cannot be read.
std::optional<std::vector<xcb_window_t>> childrenOf(xcb_connection_t* connection,
                                                    xcb_window_t window) {
    const auto tree = Reply<xcb_query_tree_reply_t>(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree) {
        return std::nullopt;
    }
    const auto* children = xcb_query_tree_children(tree.get());
    return std::vector<xcb_window_t>(children,
                                     children + xcb_query_tree_children_length(tree.get()));
}

} // namespace

std::unique_ptr<X11WindowHitTest> X11WindowHitTest::over(void* connection) {
    auto borrowed = XcbConnection::borrow(connection);
    if (!borrowed) {
        return nullptr;
    }
    const auto* shape = xcb_get_extension_data(borrowed->xcb(), &xcb_shape_id);
    const bool shapes = shape && shape->present;
    return std::unique_ptr<X11WindowHitTest>(new X11WindowHitTest(std::move(borrowed), shapes));
}

X11WindowHitTest::X11WindowHitTest(std::unique_ptr<XcbConnection> connection, bool shapes)
    : connection_(std::move(connection)), shapes_(shapes) {}

X11WindowHitTest::~X11WindowHitTest() = default;

std::optional<std::uint64_t> X11WindowHitTest::topLevelOf(std::uint64_t window) {
    assertMainThread("X11WindowHitTest.topLevelOf");
    xcb_connection_t* connection = connection_->xcb();
    auto current = static_cast<xcb_window_t>(window);
    // A window manager nests a window a few levels deep at most; the bound only guards a tree
    // that changes under the walk.
    for (int depth = 0; depth < 16; ++depth) {
        const auto tree = Reply<xcb_query_tree_reply_t>(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, current), nullptr));
        if (!tree) {
            return std::nullopt;
        }
        if (tree->parent == connection_->root() || tree->parent == XCB_WINDOW_NONE) {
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
    xcb_connection_t* connection = connection_->xcb();
    const auto stack = childrenOf(connection, connection_->root());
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
        const auto attributes =
            Reply<xcb_get_window_attributes_reply_t>(xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, window), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
            continue;
        }
        const auto geometry = Reply<xcb_get_geometry_reply_t>(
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
        if (shapes_) {
            // Shape rectangles stand in the window's own coordinates, inside its border.
            const double inX = x - left - border;
            const double inY = y - topEdge - border;
            const auto input =
                Reply<xcb_shape_get_rectangles_reply_t>(xcb_shape_get_rectangles_reply(
                    connection, xcb_shape_get_rectangles(connection, window, XCB_SHAPE_SK_INPUT),
                    nullptr));
            if (input) {
                const auto* rectangles = xcb_shape_get_rectangles_rectangles(input.get());
                const int count = xcb_shape_get_rectangles_rectangles_length(input.get());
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
    return connection_->root();
}

} // namespace vorlane::platform::x11
