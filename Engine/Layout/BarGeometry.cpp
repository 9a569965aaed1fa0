// The bar's edge and frame on a screen for a chrome configuration.
#include "Engine/Layout/BarGeometry.h"

#include <algorithm>

namespace vorlane::BarGeometry {

namespace {

// A strip of the given thickness along the whole length of the visible frame, on the edge.
platform::Rect edgeStrip(PhysicalEdge edge, const platform::Rect& visible, double thickness) {
    // The y axis points up and a rectangle's origin is its lower left corner, so the bottom and
    // left strips start at the frame's minimum, while the top and right ones start one thickness
    // short of its maximum.
    switch (edge) {
    case PhysicalEdge::top:
        return {{visible.minX(), visible.maxY() - thickness}, {visible.width(), thickness}};
    case PhysicalEdge::bottom:
        return {{visible.minX(), visible.minY()}, {visible.width(), thickness}};
    case PhysicalEdge::left:
        return {{visible.minX(), visible.minY()}, {thickness, visible.height()}};
    case PhysicalEdge::right:
        return {{visible.maxX() - thickness, visible.minY()}, {thickness, visible.height()}};
    }
    // Reached only by a value that is none of the four edges.
    return {};
}

} // namespace

PhysicalEdge physicalEdge(Orientation orientation, CrossSide crossSide) {
    if (orientation == Orientation::horizontal) {
        return crossSide == CrossSide::start ? PhysicalEdge::top : PhysicalEdge::bottom;
    }
    return crossSide == CrossSide::start ? PhysicalEdge::left : PhysicalEdge::right;
}

ResolvedChromeGeometry resolveChrome(const ChromeConfig& config, const ScreenMetrics& screen,
                                     double thickness, double contentExtent) {
    const PhysicalEdge edge = physicalEdge(config.orientation, config.crossSide);
    const platform::Rect& v = screen.visibleFrame;
    const double inset = config.edgeInset;
    const bool alongX = edge == PhysicalEdge::top || edge == PhysicalEdge::bottom;

    platform::Rect frame;
    if (config.sizing == ChromeSizing::fullAxis) {
        // The strip starts flush with the edge at full length; the inset then moves and shortens
        // it. With a visible frame 1000 wide, a bottom bar and an inset of 10, the frame ends up
        // 10 above the bottom, 10 in from the left and 980 long.
        frame = edgeStrip(edge, v, thickness);
        // A zero, negative or NaN inset leaves the strip on the edge.
        if (inset > 0) {
            switch (edge) {
            case PhysicalEdge::top:
                frame.origin.y -= inset;
                break;
            case PhysicalEdge::bottom:
                frame.origin.y += inset;
                break;
            case PhysicalEdge::left:
                frame.origin.x += inset;
                break;
            case PhysicalEdge::right:
                frame.origin.x -= inset;
                break;
            }
            if (alongX) {
                // The origin stops at the middle when the inset passes half the width, matching
                // the length that stops at 0: a width of 100 with an inset of 80 gives a start 50
                // in and a length of 0.
                frame.origin.x = v.minX() + std::min(v.width() / 2, inset);
                frame.size.width = std::max(0.0, v.width() - 2 * inset);
            } else {
                frame.origin.y = v.minY() + std::min(v.height() / 2, inset);
                frame.size.height = std::max(0.0, v.height() - 2 * inset);
            }
        }
    } else if (alongX) {
        // The content decides the length until it meets the limit. With a width of 1000 and an
        // inset of 10, content of 400 gives a 400 long bar, and content of 2000 gives 980.
        const double length = std::min(std::max(0.0, v.width() - 2 * inset), contentExtent);
        const double y =
            edge == PhysicalEdge::top ? v.maxY() - thickness - inset : v.minY() + inset;
        frame = {{v.midX() - length / 2, y}, {length, thickness}};
    } else {
        const double length = std::min(std::max(0.0, v.height() - 2 * inset), contentExtent);
        const double x =
            edge == PhysicalEdge::left ? v.minX() + inset : v.maxX() - thickness - inset;
        frame = {{x, v.midY() - length / 2}, {thickness, length}};
    }
    return {frame, edge, opposite(config.crossSide)};
}

} // namespace vorlane::BarGeometry
