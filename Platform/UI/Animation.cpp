// Timing curves and animation values.
#include "Platform/UI/Animation.h"

#include <algorithm>
#include <cmath>

namespace vorlane::platform {

namespace {

double bezier(double a, double b, double t) {
    // One coordinate of the cubic through 0, a, b, 1.
    const double u = 1.0 - t;
    return 3.0 * u * u * t * a + 3.0 * u * t * t * b + t * t * t;
}

// Derivative of bezier() with respect to t, which valueAt() divides by in its Newton step; the two
// must change together.
double bezierSlope(double a, double b, double t) {
    const double u = 1.0 - t;
    return 3.0 * u * u * a + 6.0 * u * t * (b - a) + 3.0 * t * t * (1.0 - b);
}

double mix(double a, double b, double f) {
    return a + (b - a) * f;
}

} // namespace

double TimingFunction::valueAt(double t) const {
    // The negated test also catches NaN, which fails every comparison and so returns 0 here
    // instead of entering the solver.
    if (!(t > 0.0)) {
        return 0.0;
    }
    if (t >= 1.0) {
        return 1.0;
    }
    // Find the curve parameter whose x is t: Newton's method, then bisection when it strays.
    double s = t;
    for (int i = 0; i < 8; ++i) {
        const double error = bezier(x1, x2, s) - t;
        if (std::abs(error) < 1e-12) {
            return bezier(y1, y2, s);
        }
        const double slope = bezierSlope(x1, x2, s);
        // Dividing by a slope near zero would throw s far outside the curve, so a flat spot goes
        // to bisection instead.
        if (std::abs(slope) < 1e-9) {
            break;
        }
        s -= error / slope;
    }
    double low = 0.0;
    double high = 1.0;
    // Starts over from t because Newton may have left s outside 0...1. Halving the bracket relies
    // on x rising with s, which holds while x1 and x2 lie in 0...1.
    s = t;
    for (int i = 0; i < 60; ++i) {
        const double x = bezier(x1, x2, s);
        if (std::abs(x - t) < 1e-12) {
            break;
        }
        (x < t ? low : high) = s;
        s = (low + high) / 2.0;
    }
    return bezier(y1, y2, s);
}

AnimationValue interpolate(const AnimationValue& a, const AnimationValue& b, double f) {
    // Past this check both variants hold the same kind, so the std::get calls on b below cannot
    // throw.
    if (a.index() != b.index()) {
        return f >= 1.0 ? b : a;
    }
    if (const auto* x = std::get_if<double>(&a)) {
        return mix(*x, std::get<double>(b), f);
    }
    if (const auto* p = std::get_if<Point>(&a)) {
        const auto& q = std::get<Point>(b);
        return Point{mix(p->x, q.x, f), mix(p->y, q.y, f)};
    }
    if (const auto* r = std::get_if<Rect>(&a)) {
        const auto& s = std::get<Rect>(b);
        return Rect{{mix(r->origin.x, s.origin.x, f), mix(r->origin.y, s.origin.y, f)},
                    {mix(r->size.width, s.size.width, f), mix(r->size.height, s.size.height, f)}};
    }
    // Colour is the one kind left. A new alternative in AnimationValue needs its own branch above,
    // or std::get throws here.
    const auto& c = std::get<SRGBColor>(a);
    const auto& d = std::get<SRGBColor>(b);
    return SRGBColor{mix(c.red, d.red, f), mix(c.green, d.green, f), mix(c.blue, d.blue, f),
                     mix(c.alpha, d.alpha, f)};
}

Animation Animation::glide(LayerProperty property, AnimationValue from, AnimationValue to,
                           Duration duration, TimingFunction timing) {
    Animation animation;
    animation.property = property;
    animation.values = {std::move(from), std::move(to)};
    animation.duration = duration;
    animation.timing = timing;
    return animation;
}

Animation Animation::keyFrames(LayerProperty property, std::vector<AnimationValue> values,
                               std::vector<double> keyTimes, Duration duration,
                               bool repeatsForever) {
    Animation animation;
    animation.property = property;
    animation.values = std::move(values);
    animation.keyTimes = std::move(keyTimes);
    animation.duration = duration;
    animation.repeatsForever = repeatsForever;
    return animation;
}

bool Animation::isFinishedAfter(Duration elapsed) const {
    // The end counts as finished: at elapsed == duration valueAfter() is already absent and does
    // not give the last value.
    return !repeatsForever && elapsed >= duration;
}

std::optional<AnimationValue> Animation::valueAfter(Duration elapsed) const {
    if (values.empty() || isFinishedAfter(elapsed)) {
        return std::nullopt;
    }
    // A repeating run is never finished, so it can get here with a zero duration, which would
    // divide by zero in the remainder below.
    if (values.size() == 1 || duration.count() <= 0) {
        return values.front();
    }
    if (elapsed.count() < 0) {
        elapsed = Duration::zero();
    }
    // A repeating run of 2 s read at 5 s is 1 s into its third pass, so the timing curve is asked
    // for 0.5.
    const auto within = repeatsForever ? elapsed % duration : elapsed;
    const double fraction =
        timing.valueAt(static_cast<double>(within.count()) / static_cast<double>(duration.count()));
    const std::size_t last = values.size() - 1;
    auto keyTime = [&](std::size_t i) {
        // Key times count only when there is one per value; otherwise spacing is even, so three
        // values fall at 0, 0.5 and 1. The early return for a single value keeps last above zero.
        if (keyTimes.size() == values.size()) {
            return keyTimes[i];
        }
        return static_cast<double>(i) / static_cast<double>(last);
    };
    if (fraction <= keyTime(0)) {
        return values.front();
    }
    // With values 0, 10, 30 evenly spaced and fraction 0.75, the second segment (0.5 to 1)
    // matches, local is 0.5 and the result is 20.
    for (std::size_t i = 1; i <= last; ++i) {
        const double end = keyTime(i);
        if (fraction <= end) {
            const double start = keyTime(i - 1);
            const double span = end - start;
            const double local = span > 0.0 ? (fraction - start) / span : 1.0;
            return interpolate(values[i - 1], values[i], local);
        }
    }
    // Reached when the fraction lies past the last key time, as when the key times stop short of 1
    // or the curve overshoots; the last value holds.
    return values.back();
}

Duration seconds(double value) {
    // The cast truncates toward zero, dropping any part of a tick.
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(value));
}

} // namespace vorlane::platform
