// Breakpoint tables over the sizing scalar: sorting, interpolation and monotone tables.
#include "Engine/Layout/ExtentFunction.h"

#include <algorithm>
#include <stdexcept>

namespace vorlane {

namespace {

// Looking up a scalar reads the first and last breakpoints without a check, so an empty list has
// to be refused before a function exists.
void requireBreakpoints(const std::vector<ExtentFunction::Breakpoint>& breakpoints) {
    if (breakpoints.empty()) {
        throw std::invalid_argument("An extent function needs at least one breakpoint");
    }
}

// A stable sort by scalar; rows sampled in order (as nearly all are) are left as they stand,
// sparing the sort's buffer.
void sortByScalar(std::vector<ExtentFunction::Breakpoint>& breakpoints) {
    if (!std::ranges::is_sorted(breakpoints, {}, &ExtentFunction::Breakpoint::scalar)) {
        std::ranges::stable_sort(breakpoints, {}, &ExtentFunction::Breakpoint::scalar);
    }
}

} // namespace

ExtentFunction::Breakpoint::Breakpoint(double scalar, platform::Size size)
    : scalar(detail::unitScalar(scalar)), size(size) {}

ExtentFunction::ExtentFunction(std::vector<Breakpoint> breakpoints)
    : breakpoints_(std::move(breakpoints)) {
    // The check reads the member, because the parameter has already been moved from.
    requireBreakpoints(breakpoints_);
    sortByScalar(breakpoints_);
}

ExtentFunction ExtentFunction::table(std::vector<Breakpoint> rows) {
    requireBreakpoints(rows);
    // The running maximum is only right over ascending scalars, so sorting comes first. Rows of 20
    // × 30 at 0, 10 × 40 at 0.5 and 30 × 35 at 1 become 20 × 30, 20 × 40 and 30 × 40.
    sortByScalar(rows);
    platform::Size running;
    for (auto& row : rows) {
        // A failed comparison (NaN) keeps the running value.
        if (row.size.width > running.width) {
            running.width = row.size.width;
        }
        if (row.size.height > running.height) {
            running.height = row.size.height;
        }
        row.size = running;
    }
    return ExtentFunction(std::move(rows));
}

platform::Size ExtentFunction::size(double scalar) const {
    const Place at = place(scalar);
    if (!at.interpolates) {
        return at.lower->size;
    }
    const platform::Size& a = at.lower->size;
    const platform::Size& b = at.upper->size;
    // With a width of 20 at scalar 0 and 40 at scalar 1, a scalar of 0.25 gives 25. The `side`
    // methods repeat this formula for one side, so a change here belongs there too.
    return {a.width + (b.width - a.width) * at.t, a.height + (b.height - a.height) * at.t};
}

std::vector<double> ExtentFunction::breakpointScalars() const {
    std::vector<double> scalars;
    scalars.reserve(breakpoints_.size());
    for (const auto& breakpoint : breakpoints_) {
        scalars.push_back(breakpoint.scalar);
    }
    return scalars;
}

platform::Size ExtentDeclaration::size(double scalar) const {
    if (const auto* constant = asConstant()) {
        return *constant;
    }
    // The variant has just two alternatives, so a declaration that isn't a constant holds a
    // function.
    return asFunction()->size(scalar);
}

std::vector<double> ExtentDeclaration::breakpointScalars() const {
    if (const auto* function = asFunction()) {
        return function->breakpointScalars();
    }
    return {};
}

} // namespace vorlane
