// Animations of layer properties: timing curves, the values a property can take, and one
// animation record that covers both a glide from one value to another and key-frame motion.
#pragma once

#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Clock.h"

#include <optional>
#include <variant>
#include <vector>

namespace vorlane::platform {

// A cubic Bezier timing curve from (0, 0) to (1, 1) through two control points.
struct TimingFunction {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 1.0;
    double y2 = 1.0;

    bool operator==(const TimingFunction&) const = default;

    static TimingFunction linear() { return {0.0, 0.0, 1.0, 1.0}; }
    static TimingFunction easeIn() { return {0.42, 0.0, 1.0, 1.0}; }
    static TimingFunction easeOut() { return {0.0, 0.0, 0.58, 1.0}; }
    static TimingFunction easeInEaseOut() { return {0.42, 0.0, 0.58, 1.0}; }
    // The curve of implicit actions when a transaction names none.
    static TimingFunction systemDefault() { return {0.25, 0.1, 0.25, 1.0}; }

    // The curve's progress at time fraction t; t outside 0...1 is taken at the nearer end.
    double valueAt(double t) const;
};

// The layer properties that can animate.
enum class LayerProperty {
    frame,
    opacity,
    translation,
    backgroundColor,
    borderColor,
    borderWidth,
    cornerRadius,
    shadowOpacity,
};

using AnimationValue = std::variant<double, Point, Rect, SRGBColor>;

// The value between a and b at fraction f (0 gives a, 1 gives b). Values of different kinds
// give b once f reaches 1, else a.
AnimationValue interpolate(const AnimationValue& a, const AnimationValue& b, double f);

// An animation of one property. A glide has two values; key-frame motion has any number, each
// reached at its key time (fractions of the duration, ascending; evenly spaced when empty). The
// timing curve shapes the whole run; between key frames values move linearly.
struct Animation {
    LayerProperty property = LayerProperty::opacity;
    std::vector<AnimationValue> values;
    std::vector<double> keyTimes;
    Duration duration{};
    TimingFunction timing = TimingFunction::linear();
    bool repeatsForever = false;

    static Animation glide(LayerProperty property, AnimationValue from, AnimationValue to,
                           Duration duration, TimingFunction timing);
    static Animation keyFrames(LayerProperty property, std::vector<AnimationValue> values,
                               std::vector<double> keyTimes, Duration duration,
                               bool repeatsForever);

    // The animated value `elapsed` after the start; absent once a run that does not repeat is
    // over (the model value shows again), or when there are no values.
    std::optional<AnimationValue> valueAfter(Duration elapsed) const;
    bool isFinishedAfter(Duration elapsed) const;
};

// Seconds as a Duration, for callers that think in seconds.
Duration seconds(double value);

} // namespace vorlane::platform
