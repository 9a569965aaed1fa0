// The bar's own coordinates against the toolkit's. The system's geometry has its origin at the
// bottom left of the primary screen with y up; the toolkit reports screens and windows in one
// global space with the origin at the top left and y down, where the primary screen may stand
// anywhere. Other applications' window frames are counted from the top left of the primary
// screen with y down. Only the primary screen's place in the toolkit's space is needed.
#pragma once

#include "Platform/Geometry/Geometry.h"

namespace vorlane::platform {

class ScreenSpace {
public:
    // The primary screen's geometry as the toolkit reports it.
    explicit ScreenSpace(const Rect& primaryInToolkit);

    // Toolkit (top left, y down) to the system's (bottom left of the primary, y up), and back. A
    // rectangle keeps its size; its origin is its minimum corner in the space it is given in.
    Point toSystem(Point toolkitPoint) const;
    Rect toSystem(const Rect& toolkitRect) const;
    Point toToolkit(Point systemPoint) const;
    Rect toToolkit(const Rect& systemRect) const;

    // Window-frame space (top left of the primary, y down) to the toolkit's, and back.
    Rect windowFrameToToolkit(const Rect& windowFrame) const;
    Rect toolkitToWindowFrame(const Rect& toolkitRect) const;

private:
    // The primary screen's left and top edges and its bottom edge, in the toolkit's space.
    double left_;
    double top_;
    double bottom_;
};

} // namespace vorlane::platform
