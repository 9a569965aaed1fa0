// Breakpoint tables over the sizing scalar: sorting, interpolation and monotone tables.
#include "Engine/Layout/ExtentFunction.h"

#include "Platform/Numbers/Clamp.h"

#include <algorithm>
#include <stdexcept>

namespace vorlane {

namespace {

// Into 0 … 1 with NaN at 0; a negative zero becomes a plain zero, so that candidates built from
// scalars never hold both.
double unitScalar(double scalar) {
    const double clamped = platform::clampToBand(scalar, 0.0, 1.0);
    return clamped == 0 ? 0.0 : clamped;
}

void requireBreakpoints(const std::vector<ExtentFunction::Breakpoint>& breakpoints) {
    if (breakpoints.empty()) {
        throw std::invalid_argument("An extent function needs at least one breakpoint");
    }
}

} // namespace

ExtentFunction::Breakpoint::Breakpoint(double scalar, platform::Size size)
    : scalar(unitScalar(scalar)), size(size) {}

ExtentFunction::ExtentFunction(std::vector<Breakpoint> breakpoints)
    : breakpoints_(std::move(breakpoints)) {
    requireBreakpoints(breakpoints_);
    std::ranges::stable_sort(breakpoints_, {}, &Breakpoint::scalar);
}

ExtentFunction ExtentFunction::table(std::vector<Breakpoint> rows) {
    requireBreakpoints(rows);
    std::ranges::stable_sort(rows, {}, &Breakpoint::scalar);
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
    const double s = unitScalar(scalar);
    const auto& first = breakpoints_.front();
    const auto& last = breakpoints_.back();
    if (s <= first.scalar) {
        return first.size;
    }
    if (s >= last.scalar) {
        return last.size;
    }
    for (std::size_t i = 1; i < breakpoints_.size(); ++i) {
        const auto& upper = breakpoints_[i];
        if (s <= upper.scalar) {
            const auto& lower = breakpoints_[i - 1];
            if (upper.scalar == lower.scalar) {
                return upper.size;
            }
            const double t = (s - lower.scalar) / (upper.scalar - lower.scalar);
            return {lower.size.width + (upper.size.width - lower.size.width) * t,
                    lower.size.height + (upper.size.height - lower.size.height) * t};
        }
    }
    return last.size;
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
    return asFunction()->size(scalar);
}

std::vector<double> ExtentDeclaration::breakpointScalars() const {
    if (const auto* function = asFunction()) {
        return function->breakpointScalars();
    }
    return {};
}

} // namespace vorlane
