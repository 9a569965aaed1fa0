// A closed stretch of the bar's main axis (points), both ends included.
#pragma once

namespace vorlane {

struct ClosedInterval {
    double lower = 0.0;
    double upper = 0.0;

    bool contains(double x) const { return lower <= x && x <= upper; }
    double midpoint() const { return (lower + upper) / 2.0; }

    bool operator==(const ClosedInterval&) const = default;
};

} // namespace vorlane
