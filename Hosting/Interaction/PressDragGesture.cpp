// The press-drag decisions.
#include "Hosting/Interaction/PressDragGesture.h"

namespace vorlane {

// Decides from the mouse-down record and the point or time passed in, remembering nothing between
// calls. A pointer that returns within the threshold therefore reads as pending or click again.
// Comparing squares gives the distance test without a square root.
bool PressDragGesture::moved(platform::Point at) const {
    const double dx = at.x - origin.x;
    const double dy = at.y - origin.y;
    return dx * dx + dy * dy > movementThreshold * movementThreshold;
}

PressResolution PressDragGesture::phase(platform::Point at) const {
    return moved(at) ? PressResolution::drag : PressResolution::pending;
}

PressResolution PressDragGesture::release(platform::Point at) const {
    return moved(at) ? PressResolution::drag : PressResolution::click;
}

DragEscalation PressDragGesture::escalation(double at) const {
    if (holdThreshold && at >= pressedAt + *holdThreshold) {
        return DragEscalation::enclosing;
    }
    return DragEscalation::item;
}

} // namespace vorlane
