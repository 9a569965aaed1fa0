// The caption marquee's distance and keyframes.
#include "Hosting/Captions/CaptionMarquee.h"

#include <cmath>

namespace vorlane::CaptionMarquee {

// A caption's overflow becomes the distance that cycle() spreads over five keyframes. An overflow
// of 0 makes cycle() return nothing, so a caption that fits gets no keyframes.
double panDistance(double textWidth, double visibleWidth) {
    if (!std::isfinite(textWidth) || !std::isfinite(visibleWidth)) {
        return 0;
    }
    const double overflow = textWidth - visibleWidth;
    return overflow >= 0 ? overflow : 0;
}

std::optional<Cycle> cycle(double distance, double pointsPerSecond, double endPause) {
    if (!(distance > 0) || !std::isfinite(distance) || !(pointsPerSecond > 0) ||
        !std::isfinite(pointsPerSecond) || !(endPause >= 0) || !std::isfinite(endPause)) {
        return std::nullopt;
    }
    // A negative zero pause rests as long as a zero one.
    const double pause = endPause == 0 ? 0.0 : endPause;
    const double travel = distance / pointsPerSecond;
    // With distance 30, speed 30 and pause 1, travel is 1 and duration 4, giving key times 0,
    // 0.25, 0.5, 0.75, 1. A zero pause makes neighbouring times equal.
    const double duration = 2 * travel + 2 * pause;
    return Cycle{
        {0, -distance, -distance, 0, 0},
        {0, travel / duration, (travel + pause) / duration, (2 * travel + pause) / duration, 1},
        duration};
}

} // namespace vorlane::CaptionMarquee
