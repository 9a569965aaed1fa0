// The bar's edge, frame and reserved zone on a screen.
#include "Engine/Geometry/BarGeometry.h"

#include <algorithm>
#include <cmath>

namespace vorlane::BarGeometry {

namespace {

// A strip of the given thickness along the whole length of the visible frame, on the edge.
platform::Rect edgeStrip(PhysicalEdge edge, const platform::Rect& visible, double thickness) {
    // The origin is the strip's minimum corner, so the top and right cases step back by the
    // thickness to end exactly on the edge: on a frame reaching y 900, a top strip 60 deep starts
    // at 840.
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
    // Reached only by a value outside the four named edges; it gives a default rectangle.
    return {};
}

// An inset or margin that is negative or not a number keeps nothing free.
double keptFree(double inset) {
    // The comparison is false for NaN, which therefore becomes 0; std::max(inset, 0.0) would let
    // NaN through into the frames.
    return inset > 0 ? inset : 0.0;
}

bool alongX(PhysicalEdge edge) {
    return edge == PhysicalEdge::top || edge == PhysicalEdge::bottom;
}

} // namespace

PhysicalEdge physicalEdge(Orientation orientation, CrossSide crossSide) {
    if (orientation == Orientation::horizontal) {
        // With y up, the start side of a horizontal bar is the high coordinate, while the start
        // side of a vertical bar is the low one. Signs must therefore come from the physical edge,
        // not from start or end.
        return crossSide == CrossSide::start ? PhysicalEdge::top : PhysicalEdge::bottom;
    }
    return crossSide == CrossSide::start ? PhysicalEdge::left : PhysicalEdge::right;
}

PhysicalEdge physicalEdge(const DockEdge& edge) {
    return physicalEdge(edge.orientation, edge.crossSide);
}

double innerCrossSign(const DockEdge& edge) {
    switch (physicalEdge(edge)) {
    case PhysicalEdge::bottom:
    case PhysicalEdge::left:
        return 1.0;
    case PhysicalEdge::top:
    case PhysicalEdge::right:
        return -1.0;
    }
    return 1.0;
}

CrossSide contentCrossSide(CrossSide crossSide) {
    return opposite(crossSide);
}

platform::Rect barFrame(const DockEdge& edge, const ScreenMetrics& screen, double thickness) {
    return edgeStrip(physicalEdge(edge), screen.visibleFrame, thickness);
}

double mainAxisAvailability(PhysicalEdge edge, const ScreenMetrics& screen, double edgeInset) {
    const platform::Rect& v = screen.visibleFrame;
    const double length = alongX(edge) ? v.width() : v.height();
    // The same formula caps a content-hugging bar in resolveChrome, so content fitted to this
    // length for the same screen and inset is not shortened again there. A length of 1000 with
    // inset 30 leaves 940; inset 600 leaves 0.
    return std::max(0.0, length - 2 * keptFree(edgeInset));
}

ResolvedChromeGeometry resolveChrome(const ChromeConfig& config, const ScreenMetrics& screen,
                                     double thickness, double contentExtent) {
    const PhysicalEdge edge = physicalEdge(config.orientation, config.crossSide);
    const platform::Rect& v = screen.visibleFrame;
    const double inset = keptFree(config.edgeInset);

    platform::Rect frame;
    if (config.sizing == ChromeSizing::fullAxis) {
        frame = edgeStrip(edge, v, thickness);
        // With no inset the strip already stands right, and both adjustments below would change
        // nothing.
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
            if (alongX(edge)) {
                // The start is held at the middle so that an oversized inset collapses the bar
                // there: for width 1000 and inset 600 it starts 500 in with width 0, not 600 in.
                frame.origin.x = v.minX() + std::min(v.width() / 2, inset);
                frame.size.width = std::max(0.0, v.width() - 2 * inset);
            } else {
                frame.origin.y = v.minY() + std::min(v.height() / 2, inset);
                frame.size.height = std::max(0.0, v.height() - 2 * inset);
            }
        }
    } else if (alongX(edge)) {
        // The content's length wins until it reaches the room left between the insets. On a width
        // of 1440 with inset 20, content of 600 gives x 420, centred; content of 2000 is cut to
        // 1400 and starts at x 20.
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
    return {frame, edge, contentCrossSide(config.crossSide)};
}

bool screenChangeMovesBar(const ChromeConfig& config, const ScreenMetrics& from,
                          const ScreenMetrics& to, double thickness, double contentExtent) {
    // Both frames use the same configuration, thickness and extent, so only a difference between
    // the visible frames can show up. Two screens whose visible frames match give false.
    return shouldSetFrame(resolveChrome(config, from, thickness, contentExtent).frame,
                          resolveChrome(config, to, thickness, contentExtent).frame);
}

bool shouldSetFrame(const platform::Rect& current, const platform::Rect& target) {
    // Origin and size are checked separately, so a bar that only lengthens while its origin stays
    // put still counts. A difference of 0.4 is ignored; exactly 0.5 counts.
    const double differences[] = {
        target.minX() - current.minX(),
        target.minY() - current.minY(),
        target.width() - current.width(),
        target.height() - current.height(),
    };
    // Written so that a NaN difference counts as a move.
    return std::ranges::any_of(differences, [](double d) { return !(std::fabs(d) < 0.5); });
}

platform::Rect growPanelFrame(const platform::Rect& frame, PhysicalEdge edge, double reserve) {
    // Negated so that a NaN reserve also leaves the frame alone.
    if (!(reserve > 0)) {
        return frame;
    }
    platform::Rect grown = frame;
    // The side on the screen edge must not move. Growing the size extends the maximum side, so the
    // right and top cases also pull the origin back: x 1380, width 60 and reserve 20 become x
    // 1360, width 80, still ending at 1440.
    switch (edge) {
    case PhysicalEdge::left:
        grown.size.width += reserve;
        break;
    case PhysicalEdge::right:
        grown.origin.x -= reserve;
        grown.size.width += reserve;
        break;
    case PhysicalEdge::top:
        grown.origin.y -= reserve;
        grown.size.height += reserve;
        break;
    case PhysicalEdge::bottom:
        grown.size.height += reserve;
        break;
    }
    return grown;
}

platform::Rect contentSubRect(platform::Size logicalSize, PhysicalEdge edge, double reserve) {
    // This offset cancels the origin shift made by growPanelFrame on the right and top edges, so
    // the content keeps its place on the screen while the panel grows around it. The two agree for
    // a reserve of 0 or more; growPanelFrame ignores a negative one, but it would shift the
    // content here.
    return {
        {edge == PhysicalEdge::right ? reserve : 0.0, edge == PhysicalEdge::top ? reserve : 0.0},
        logicalSize};
}

platform::Rect reservedZone(const platform::Rect& panelFrame, double outerMargin,
                            const ScreenMetrics& primaryScreen) {
    const double margin = keptFree(outerMargin);
    const platform::Rect zone = panelFrame.insetBy(-margin, -margin);
    // Window frames count y down from the top of the primary screen: a bar on a screen of
    // another height, or not level with the primary, still lands where those windows are.
    const double top = primaryScreen.frame.maxY();
    // Flipping y turns the zone's upper side into its origin, hence maxY. With the primary's top
    // at 900, a panel from y 0 to 60 and margin 10, the zone runs from −10 to 70 and becomes y
    // 830, height 80.
    return {{zone.minX(), top - zone.maxY()}, {zone.width(), zone.height()}};
}

platform::Rect clearedFrame(const platform::Rect& intruder, const DockEdge& edge,
                            const platform::Rect& zone) {
    if (!intruder.intersects(zone)) {
        return intruder;
    }
    // The code below edits origin and size directly, which needs the origin to be the minimum
    // corner; a frame with a negative size would otherwise be cut on the wrong side.
    const platform::Rect w = intruder.standardized();
    platform::Rect cleared = w;
    // Here y runs down, so minY is a window's upper side. Bottom and right bars keep the origin
    // and cut the size: a window at y 600 of height 300 against a zone starting at 830 keeps 230.
    // Top and left bars move the origin past the zone and shorten the size by as much, so the far
    // side stays put. A window lying wholly within the zone's depth ends with size 0 on that axis.
    switch (physicalEdge(edge)) {
    case PhysicalEdge::bottom:
        cleared.size.height = std::max(0.0, zone.minY() - w.minY());
        break;
    case PhysicalEdge::top:
        cleared.origin.y = zone.maxY();
        cleared.size.height = std::max(0.0, w.maxY() - zone.maxY());
        break;
    case PhysicalEdge::right:
        cleared.size.width = std::max(0.0, zone.minX() - w.minX());
        break;
    case PhysicalEdge::left:
        cleared.origin.x = zone.maxX();
        cleared.size.width = std::max(0.0, w.maxX() - zone.maxX());
        break;
    }
    return cleared;
}

double crossOverhang(std::span<const platform::Rect> frames, double crossExtent, double crossOffset,
                     const DockEdge& edge) {
    const PhysicalEdge physical = physicalEdge(edge);
    // Starting at 0 drops the negative reach of frames that stay inside the range, and gives 0 for
    // an empty span.
    double overhang = 0;
    for (const auto& f : frames) {
        double reach = 0;
        // The inner side is the high end of the range on bottom and left bars, the low end on top
        // and right ones. With extent 60, a frame up to 56 moved by 12 on a bottom bar reaches 8
        // past; on a top bar a frame starting at 4 moved by −12 also reaches 8.
        switch (physical) {
        case PhysicalEdge::bottom:
            reach = crossOffset + f.maxY() - crossExtent;
            break;
        case PhysicalEdge::left:
            reach = crossOffset + f.maxX() - crossExtent;
            break;
        case PhysicalEdge::top:
            reach = -(crossOffset + f.minY());
            break;
        case PhysicalEdge::right:
            reach = -(crossOffset + f.minX());
            break;
        }
        overhang = std::max(overhang, reach);
    }
    return overhang;
}

platform::Rect drawnExtent(std::span<const platform::Rect> frames, platform::Size displacement,
                           const platform::Rect& base) {
    // Only the frames are displaced, never the base, so the base's own area stays covered wherever
    // the frames move.
    platform::Rect extent = base;
    for (const auto& frame : frames) {
        extent = extent.unionWith(frame.offsetBy(displacement.width, displacement.height));
    }
    return extent;
}

} // namespace vorlane::BarGeometry
