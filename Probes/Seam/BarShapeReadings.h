// What a check reads of a running bar's shape: the edge it sits on, a rectangle's place and
// length along its main axis, its thickness from each of its sources, the screen zone it claims
// and the area Focus mode maximizes windows into. Values, taken when asked. Main thread only.
#pragma once

#include "Engine/Geometry/ScreenMetrics.h"
#include "Engine/Layout/DockEdge.h"
#include "Platform/Geometry/Geometry.h"

#include <optional>

namespace vorlane {

class BarController;

namespace inspection {

// The edge the bar sits on.
DockEdge barEdge(const BarController& bar);
// Where the rectangle starts along the bar's main axis, and its length along it.
double mainAxisMin(const BarController& bar, const platform::Rect& rect);
double mainAxisLength(const BarController& bar, const platform::Rect& rect);

// The bar's thickness from its four sources: the render pass's, the panel's, the chrome frame's
// and the one the current items' boxes call for.
struct ThicknessReading {
    double derived = 0.0;
    double substrate = 0.0;
    double chrome = 0.0;
    double reserve = 0.0;
};
ThicknessReading thicknessReading(const BarController& bar);

// The screen zone the bar's chrome claims on the screen; none when the chrome cannot tell.
std::optional<platform::Rect> reservedScreenZone(const BarController& bar,
                                                 const ScreenMetrics& screen);
// The primary screen's visible frame in window-frame coordinates (top left, y down), less the
// zone the bar reserves when it reserves space: where Focus mode maximizes a window; empty on a
// bar without Focus mode.
platform::Rect focusAvailableArea(const BarController& bar);

} // namespace inspection

} // namespace vorlane
