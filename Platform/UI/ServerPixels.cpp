// Scaling between the toolkit's coordinates and the server's pixels, screen by screen.
#include "Platform/UI/ServerPixels.h"

#include <QGuiApplication>
#include <QScreen>

namespace vorlane::platform {
namespace {

// Converts rectangles between the two coordinate systems by choosing one screen from the
// rectangle's centre and scaling about that screen's origin. Both public functions take the origin
// and scale from screenHolding and apply one formula, multiplying one way and dividing the other.
// The origin itself stays put; only sizes and distances from it change.
struct ScreenScale {
    Point origin;
    double scale = 1.0;
};

Rect toolkitGeometry(const QScreen& screen) {
    const QRect geometry = screen.geometry();
    return Rect{{double(geometry.x()), double(geometry.y())},
                {double(geometry.width()), double(geometry.height())}};
}

// A ratio of zero or less counts as 1, so fromServerPixels never divides by zero.
double scaleOf(const QScreen& screen) {
    const double ratio = screen.devicePixelRatio();
    return ratio > 0.0 ? ratio : 1.0;
}

// The screen holding `centre`, in the toolkit's coordinates or (`inServerPixels`) in the
// server's; the primary one when none does.
ScreenScale screenHolding(Point centre, bool inServerPixels) {
    const QScreen* chosen = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        Rect area = toolkitGeometry(*screen);
        if (inServerPixels) {
            // Only the size grows: a screen 1920 wide at scale 2 spans 3840 server pixels from the
            // same origin.
            area.size = {area.size.width * scaleOf(*screen), area.size.height * scaleOf(*screen)};
        }
        // The far edges are excluded, so a centre on the border of two adjacent screens belongs to
        // the one starting there.
        if (centre.x >= area.minX() && centre.x < area.maxX() && centre.y >= area.minY() &&
            centre.y < area.maxY()) {
            chosen = screen;
            break;
        }
    }
    if (chosen == nullptr) {
        // Origin zero and scale 1 leave the caller's rectangle as it was.
        return {};
    }
    return ScreenScale{toolkitGeometry(*chosen).origin, scaleOf(*chosen)};
}

Point centreOf(const Rect& rect) {
    return {rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2};
}

} // namespace

Rect toServerPixels(const Rect& toolkitRect) {
    const ScreenScale screen = screenHolding(centreOf(toolkitRect), false);
    // With origin 100 and scale 2, x 150 becomes 100 + 50 * 2 = 200.
    return Rect{{screen.origin.x + (toolkitRect.origin.x - screen.origin.x) * screen.scale,
                 screen.origin.y + (toolkitRect.origin.y - screen.origin.y) * screen.scale},
                {toolkitRect.size.width * screen.scale, toolkitRect.size.height * screen.scale}};
}

Rect fromServerPixels(const Rect& serverRect) {
    const ScreenScale screen = screenHolding(centreOf(serverRect), true);
    return Rect{{screen.origin.x + (serverRect.origin.x - screen.origin.x) / screen.scale,
                 screen.origin.y + (serverRect.origin.y - screen.origin.y) / screen.scale},
                {serverRect.size.width / screen.scale, serverRect.size.height / screen.scale}};
}

} // namespace vorlane::platform
