// The press-drag decisions and the pressure curves.
#include "Hosting/Interaction/PressDragGesture.h"

#include "Platform/Numbers/Clamp.h"

#include <algorithm>

namespace vorlane {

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

namespace {

double unit(double scalar) {
    return platform::clampToBand(scalar, 0.0, 1.0);
}

} // namespace

namespace PressureSchedule {

std::vector<double> sampledScalars(int steps) {
    const int n = std::max(steps, 1);
    std::vector<double> scalars;
    scalars.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        scalars.push_back(static_cast<double>(i) / static_cast<double>(n));
    }
    return scalars;
}

double progress(double at, double from, double to) {
    const double c = unit(at);
    if (c >= from) {
        return 0.0;
    }
    if (c <= to || from - to <= 0.0) {
        return 1.0;
    }
    return (from - c) / (from - to);
}

} // namespace PressureSchedule

namespace GapLever {

double modifier(double at, double resting, double minimum, double boundary) {
    const double c = unit(at);
    double tightening = 0.0;
    if (c >= 1.0) {
        tightening = 0.0;
    } else if (c <= boundary || 1.0 - boundary <= 0.0) {
        tightening = 1.0;
    } else {
        tightening = (1.0 - c) / (1.0 - boundary);
    }
    return resting - (resting - std::min(resting, minimum)) * tightening;
}

} // namespace GapLever

namespace IconScaleLever {

double scale(double at, double floor, double boundary) {
    const double c = unit(at);
    const double shrink = boundary > 0.0 && c < boundary ? (boundary - c) / boundary : 0.0;
    return 1.0 - shrink * (1.0 - unit(floor));
}

} // namespace IconScaleLever

} // namespace vorlane
