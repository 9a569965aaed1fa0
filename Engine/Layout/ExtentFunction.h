// How large a sized element is over the bar's sizing scalar (0: everything at its smallest, 1: at
// full size): a short table of breakpoints with straight lines between them and flat ends, or a
// fixed size.
#pragma once

#include "Platform/Geometry/Geometry.h"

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

    // Ascending.
    std::vector<double> breakpointScalars() const;
    const std::vector<Breakpoint>& breakpoints() const { return breakpoints_; }

    bool operator==(const ExtentFunction&) const = default;

private:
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
    // None for a constant.
    std::vector<double> breakpointScalars() const;

    bool operator==(const ExtentDeclaration&) const = default;

private:
    explicit ExtentDeclaration(Case value) : case_(std::move(value)) {}

    Case case_;
};

} // namespace vorlane
