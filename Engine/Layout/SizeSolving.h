// Sizing the bar's items together: every item declares its extent over the sizing scalar, and
// the solve picks the largest candidate scalar at which all of them and the gaps between them
// fit the bar's length. Then lengths are handed down from a parent box to its children in whole
// points.
#pragma once

#include "Engine/Layout/Axis.h"
#include "Engine/Layout/ExtentFunction.h"
#include "Platform/Geometry/Geometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vorlane {

// An element that takes part in sizing; absent when it cannot say how large it is.
class SizeDeclaring {
public:
    virtual ~SizeDeclaring() = default;
    virtual std::optional<ExtentDeclaration> extentDeclaration() const = 0;
};

struct SizeSolveResult {
    double scalar = 0;
    // One per declaration, in declaration order.
    std::vector<platform::Size> sizes;

    bool operator==(const SizeSolveResult&) const = default;
};

// The icon size that every item of the bar shares, over the scalar.
struct SiblingSet {
    ExtentFunction icon;

    // The icon's size at the scalar, each side rounded down to a whole point.
    platform::Size sharedIconSize(double scalar) const;

    bool operator==(const SiblingSet&) const = default;
};

namespace SizeDeclarationGate {

// Every element's declaration in order, or absent as soon as one element has none (the elements
// after it are not asked). An empty list gives an empty list.
std::optional<std::vector<ExtentDeclaration>>
declare(const std::vector<const SizeDeclaring*>& elements);

} // namespace SizeDeclarationGate

namespace SizeSolve {

// The gap after element `index` at a candidate scalar.
using GapAtScalar = std::function<double(std::int64_t index, double scalar)>;
// The gap after element `index`.
using Gap = std::function<double(std::int64_t index)>;

// Among 1, 0 and every breakpoint scalar of the declarations (never a scalar in between), answers
// the largest at which the gaps (gap(0, c) … gap(n − 2, c), in index order) plus the main lengths
// at that scalar are at most `availableMain`. When none fits, scalar 0 and the sizes at 0: the
// caller sees the overflow by comparing. No declarations give scalar 1. A NaN total does not fit.
// The candidates are tried from the largest down, first one by one and then in ever longer
// strides, and the stretch between the last that did not fit and the first that did is halved:
// O((n + b) log(n + b)) for n declarations with b breakpoints. That relies on the total never
// being smaller at a larger candidate, as holds for extent tables (never shrinking as the scalar
// grows) with gaps that give way no faster than the items.
SizeSolveResult solve(const std::vector<ExtentDeclaration>& declarations, Axis axis,
                      const GapAtScalar& gap, double availableMain);

// The candidates (descending, without repeats) gathered as `solve` gathers them: 1, 0 and every
// breakpoint scalar of the declarations, each added the same way.
void addCandidate(std::vector<double>& candidates, double scalar);

// The search of `solve` over descending candidates: the index of the largest that fits, none when
// none does. Galloping down from the top, then halving, as `solve` describes; it relies on a
// candidate fitting whenever a larger one does.
std::optional<std::size_t> largestFitting(const std::vector<double>& candidates,
                                          const std::function<bool(double candidate)>& fits);

// The gaps gap(0) … gap(n − 2) summed in order, plus the main lengths summed in order; 0 for no
// sizes.
double totalMain(const std::vector<platform::Size>& sizes, Axis axis, const Gap& gap);

// Widths for a row, heights for a column.
std::vector<double> mainComponents(const std::vector<platform::Size>& sizes, Axis axis);

} // namespace SizeSolve

// Whole-point lengths handed from a parent box to its children. Lengths must be finite and the
// results fit a 64-bit integer.
namespace SizeAssignDown {

// ⌊sum of the lengths + gap × (n − 1)⌋; 0 for no lengths.
std::int64_t rootBox(const std::vector<double>& rawMains, double gap);

// Each element's share of `parentBox`: the boundaries are the scaled running ends of the elements
// (the gap before an element counts in its share), rounded down, and each share the difference
// to the previous boundary (never below 0). The last share is the parent less all the others, so
// the shares always add up to the parent; an earlier share never takes more than what is left.
// Zeros when the run's total is not above 0 or the parent is not above 0.
std::vector<std::int64_t> assign(const std::vector<double>& rawMains, double gap,
                                 std::int64_t parentBox);

// Paddings below 0 count as 0. When both fit the parent, each rounded down; otherwise both are
// scaled to fill the parent exactly, the rounding going to the trailing side.
std::pair<std::int64_t, std::int64_t> clampedPadding(double leading, double trailing,
                                                     std::int64_t parentBox);

} // namespace SizeAssignDown

} // namespace vorlane
