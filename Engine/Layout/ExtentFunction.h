// How large a sized element is over the bar's sizing scalar (0: everything at its smallest, 1: at
// full size): a short table of breakpoints with straight lines between them and flat ends, or a
// fixed size.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Numbers/Clamp.h"

#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

class ExtentFunction {
public:
    struct Breakpoint {
        // The scalar is kept within 0 … 1: 0 or less (and NaN) becomes 0, above 1 becomes 1, so
        // every list of breakpoints sorts consistently. The size is kept as given.
        Breakpoint(double scalar, platform::Size size);

        double scalar = 0;
        platform::Size size;

        // Numerically, so 0 equals -0.
        bool operator==(const Breakpoint&) const = default;
    };

    // Sorted by ascending scalar; breakpoints with equal scalars keep their given order. An empty
    // list throws std::invalid_argument: a function always has a breakpoint.
    explicit ExtentFunction(std::vector<Breakpoint> breakpoints);

    // A function whose sizes never shrink as the scalar grows: the rows sorted as above, each
    // raised to the largest width and height met so far (starting from 0 × 0, so negative sizes
    // become 0; a NaN component keeps the running value). An empty list throws
    // std::invalid_argument.
    static ExtentFunction table(std::vector<Breakpoint> rows);

    // The scalar is clamped into 0 … 1 (NaN counts as 0). At or below the first breakpoint its
    // size, at or above the last the last's size; in between, interpolated from the neighbour
    // below (the first of several at one scalar) to the one above, width and height apart.
    platform::Size size(double scalar) const;
    // The same, one side only: the width when `width` is true, else the height.
    double side(double scalar, bool width) const;

    // Ascending.
    std::vector<double> breakpointScalars() const;
    const std::vector<Breakpoint>& breakpoints() const { return breakpoints_; }

    bool operator==(const ExtentFunction&) const = default;

private:
    // Where a scalar falls: between `lower` and `upper` at `t` when it interpolates, else at
    // `lower` alone.
    struct Place {
        const Breakpoint* lower;
        const Breakpoint* upper;
        double t;
        bool interpolates;
    };
    Place place(double scalar) const;

    std::vector<Breakpoint> breakpoints_; // never empty, sorted
};

// What one sized element declares: a constant size, or a size over the scalar.
class ExtentDeclaration {
public:
    using Case = std::variant<platform::Size, ExtentFunction>;

    static ExtentDeclaration constant(platform::Size size) { return ExtentDeclaration(size); }
    static ExtentDeclaration function(ExtentFunction function) {
        return ExtentDeclaration(std::move(function));
    }

    const Case& value() const { return case_; }
    const platform::Size* asConstant() const { return std::get_if<platform::Size>(&case_); }
    const ExtentFunction* asFunction() const { return std::get_if<ExtentFunction>(&case_); }

    // A constant gives its size at every scalar.
    platform::Size size(double scalar) const;
    // One side of the size: the width when `width` is true, else the height.
    double side(double scalar, bool width) const;
    // None for a constant.
    std::vector<double> breakpointScalars() const;

    bool operator==(const ExtentDeclaration&) const = default;

private:
    explicit ExtentDeclaration(Case value) : case_(std::move(value)) {}

    Case case_;
};

// Inline: the size solve evaluates every declaration at every candidate scalar.

namespace detail {

// Into 0 … 1 with NaN at 0; a negative zero becomes a plain zero, so that candidates built from
// scalars never hold both.
inline double unitScalar(double scalar) {
    // Already within the band (the common case, and every candidate of a size solve).
    if (scalar > 0 && scalar <= 1) {
        return scalar;
    }
    const double clamped = platform::clampToBand(scalar, 0.0, 1.0);
    return clamped == 0 ? 0.0 : clamped;
}

} // namespace detail

inline ExtentFunction::Place ExtentFunction::place(double scalar) const {
    const double s = detail::unitScalar(scalar);
    const Breakpoint& first = breakpoints_.front();
    const Breakpoint& last = breakpoints_.back();
    if (s <= first.scalar) {
        return {&first, &first, 0, false};
    }
    if (s >= last.scalar) {
        return {&last, &last, 0, false};
    }
    for (std::size_t i = 1; i < breakpoints_.size(); ++i) {
        const Breakpoint& upper = breakpoints_[i];
        if (s <= upper.scalar) {
            const Breakpoint& lower = breakpoints_[i - 1];
            if (upper.scalar == lower.scalar) {
                return {&upper, &upper, 0, false};
            }
            return {&lower, &upper, (s - lower.scalar) / (upper.scalar - lower.scalar), true};
        }
    }
    return {&last, &last, 0, false};
}

inline double ExtentFunction::side(double scalar, bool width) const {
    const Place at = place(scalar);
    const double a = width ? at.lower->size.width : at.lower->size.height;
    if (!at.interpolates) {
        return a;
    }
    const double b = width ? at.upper->size.width : at.upper->size.height;
    return a + (b - a) * at.t;
}

inline double ExtentDeclaration::side(double scalar, bool width) const {
    if (const auto* constant = asConstant()) {
        return width ? constant->width : constant->height;
    }
    return asFunction()->side(scalar, width);
}

} // namespace vorlane
