// The pressure schedule and its levers.
#include "Engine/Layout/PressureSchedule.h"

#include "Platform/Numbers/Clamp.h"

#include <algorithm>

namespace vorlane {

namespace {

// Turns a sizing scalar into lever positions by linear interpolation, clamping the scalar to 0 … 1
// before comparing it with a boundary. Gap tightening hands over to icon shrinking at one point
// only when both levers are passed the same boundary.
double unit(double scalar) {
    return platform::clampToBand(scalar, 0.0, 1.0);
}

} // namespace

std::vector<double> PressureSchedule::sampledScalars(int steps) {
    const int n = std::max(steps, 1);
    std::vector<double> scalars;
    scalars.reserve(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        scalars.push_back(double(i) / double(n));
    }
    return scalars;
}

double PressureSchedule::progress(double scalar, double from, double to) {
    const double c = unit(scalar);
    if (c >= from) {
        return 0;
    }
    // The second test catches an empty or reversed range before the division below.
    if (c <= to || !(from - to > 0)) {
        return 1;
    }
    return (from - c) / (from - to);
}

double GapLever::modifier(double scalar, double resting, double minimum, double boundary) {
    const double c = unit(scalar);
    double tightening = 0;
    if (c >= 1) {
        tightening = 0;
    } else if (c <= boundary || !(1 - boundary > 0)) {
        tightening = 1;
    } else {
        // With resting 8, minimum 4 and boundary 0.5, scalar 0.75 tightens by 0.5 to a gap of 6.
        tightening = (1 - c) / (1 - boundary);
    }
    return resting - (resting - std::min(resting, minimum)) * tightening;
}

double IconScaleLever::scale(double scalar, double floor, double boundary) {
    const double c = unit(scalar);
    // With boundary 0.5 and floor 0.6, scalar 0.25 gives shrink 0.5 and scale 0.8.
    const double shrink = boundary > 0 && c < boundary ? (boundary - c) / boundary : 0.0;
    return 1 - shrink * (1 - unit(floor));
}

} // namespace vorlane
