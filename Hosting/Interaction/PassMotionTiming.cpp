// Render-pass motion timing.
#include "Hosting/Interaction/PassMotionTiming.h"

#include <algorithm>
#include <cmath>

namespace vorlane::PassMotionTiming {

// Either kind of change selects the longer duration. The two tests below compare strictly, so a
// difference of exactly 0.5 points still counts as unchanged.
double passDuration(bool containerExtentChanged, bool spanChanged) {
    return containerExtentChanged || spanChanged ? expansionDuration : motionDuration;
}

bool extentChanged(platform::Size from, platform::Size to) {
    return std::max(std::abs(to.width - from.width), std::abs(to.height - from.height)) >
           extentTolerance;
}

// The optional is tested before it is read, so no previous span gives false.
bool spanChanged(std::optional<double> from, double to) {
    return from && std::abs(to - *from) > extentTolerance;
}

} // namespace vorlane::PassMotionTiming
