// Flips and shifts between the toolkit's top-left space and the system's bottom-left space.
#include "Platform/Geometry/ScreenSpace.h"

namespace vorlane::platform {

ScreenSpace::ScreenSpace(const Rect& primaryInToolkit)
    : left_(primaryInToolkit.minX()), top_(primaryInToolkit.minY()),
      bottom_(primaryInToolkit.maxY()) {}

Point ScreenSpace::toSystem(Point toolkitPoint) const {
    return {toolkitPoint.x - left_, bottom_ - toolkitPoint.y};
}

Rect ScreenSpace::toSystem(const Rect& toolkitRect) const {
    if (toolkitRect.isNull()) {
        return Rect::null();
    }
    const Rect r = toolkitRect.standardized();
    // The toolkit's bottom edge (its largest y) becomes the system's minimum y.
    return {{r.minX() - left_, bottom_ - r.maxY()}, r.size};
}

Point ScreenSpace::toToolkit(Point systemPoint) const {
    return {systemPoint.x + left_, bottom_ - systemPoint.y};
}

Rect ScreenSpace::toToolkit(const Rect& systemRect) const {
    if (systemRect.isNull()) {
        return Rect::null();
    }
    const Rect r = systemRect.standardized();
    return {{r.minX() + left_, bottom_ - r.maxY()}, r.size};
}

Rect ScreenSpace::windowFrameToToolkit(const Rect& windowFrame) const {
    return windowFrame.offsetBy(left_, top_);
}

Rect ScreenSpace::toolkitToWindowFrame(const Rect& toolkitRect) const {
    return toolkitRect.offsetBy(-left_, -top_);
}

} // namespace vorlane::platform
