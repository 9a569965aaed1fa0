// The arithmetic of a caption too wide for its field: how far it slides, and the keyframes of one
// cycle (slide left until its end shows, pause, slide back, pause). The item view turns a cycle
// into a repeating animation and chooses the speed and the pause.
#pragma once

#include <array>
#include <optional>

namespace vorlane::CaptionMarquee {

struct Cycle {
    // The caption's horizontal offset at each keyframe, in points; negative moves it left.
    std::array<double, 5> translations{};
    // The keyframe times as fractions of the duration, from 0 to 1, never decreasing.
    std::array<double, 5> keyTimes{};
    // One whole cycle, in seconds.
    double duration = 0;

    bool operator==(const Cycle&) const = default;
};

// How far the text must slide to show its end: the overflow, 0 when it fits or either width is
// not finite.
double panDistance(double textWidth, double visibleWidth);

// One cycle at the same speed both ways with `endPause` seconds at each end; absent unless the
// distance and the speed are positive and finite and the pause finite and not negative.
std::optional<Cycle> cycle(double distance, double pointsPerSecond, double endPause);

} // namespace vorlane::CaptionMarquee
