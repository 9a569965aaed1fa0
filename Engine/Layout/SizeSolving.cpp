// The candidate search of size solving and the whole-point hand-down of lengths.
#include "Engine/Layout/SizeSolving.h"

#include "Engine/Layout/FlexArrangement.h"
#include "Platform/Numbers/Clamp.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vorlane {

using platform::floorToWhole;

platform::Size SiblingSet::sharedIconSize(double scalar) const {
    const platform::Size size = icon.size(scalar);
    return {std::floor(size.width), std::floor(size.height)};
}

namespace SizeDeclarationGate {

std::optional<std::vector<ExtentDeclaration>>
declare(const std::vector<const SizeDeclaring*>& elements) {
    std::vector<ExtentDeclaration> declarations;
    declarations.reserve(elements.size());
    for (const auto* element : elements) {
        auto declaration = element->extentDeclaration();
        if (!declaration) {
            return std::nullopt;
        }
        declarations.push_back(std::move(*declaration));
    }
    return declarations;
}

} // namespace SizeDeclarationGate

namespace SizeSolve {

SizeSolveResult solve(const std::vector<ExtentDeclaration>& declarations, Axis axis,
                      const GapAtScalar& gap, double availableMain) {
    const std::size_t n = declarations.size();
    if (n == 0) {
        return {1.0, {}};
    }
    // Breakpoint scalars are already within 0 … 1 and never NaN or negative zero.
    // Kept descending and without repeats as they are gathered: the items of a bar mostly share
    // their breakpoints, so the list stays a few scalars long however many items declare them.
    std::vector<double> candidates{1.0, 0.0};
    for (const auto& declaration : declarations) {
        if (const auto* function = declaration.asFunction()) {
            for (const auto& breakpoint : function->breakpoints()) {
                addCandidate(candidates, breakpoint.scalar);
            }
        }
    }

    const bool alongWidth = axis == Axis::row;
    const auto sizesAt = [&](double scalar) {
        std::vector<platform::Size> sizes;
        sizes.reserve(n);
        for (const auto& declaration : declarations) {
            sizes.push_back(declaration.size(scalar));
        }
        return sizes;
    };
    const auto fits = [&](double candidate) {
        const double s = platform::clampToBand(candidate, 0.0, 1.0);
        double gaps = 0;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            gaps += gap(static_cast<std::int64_t>(i), candidate);
        }
        // Only the main side is needed here; it is computed exactly as in the full size.
        double mains = 0;
        for (const auto& declaration : declarations) {
            mains += declaration.side(s, alongWidth);
        }
        // A NaN total compares false: it does not fit.
        return gaps + mains <= availableMain;
    };

    const std::optional<std::size_t> first = largestFitting(candidates, fits);
    if (!first) {
        return {0.0, sizesAt(0.0)};
    }
    const double scalar = candidates[*first];
    return {scalar, sizesAt(platform::clampToBand(scalar, 0.0, 1.0))};
}

void addCandidate(std::vector<double>& candidates, double scalar) {
    const auto at =
        std::lower_bound(candidates.begin(), candidates.end(), scalar, std::greater<>());
    if (at == candidates.end() || *at != scalar) {
        candidates.insert(at, scalar);
    }
}

std::optional<std::size_t> largestFitting(const std::vector<double>& candidates,
                                          const std::function<bool(double candidate)>& fits) {
    // Galloping down from the top (the first, second, fourth, eighth … candidate), then halving
    // the stretch between the last candidate that did not fit and the first that did: a bar that
    // fits at rest costs one total, one that settles k candidates down about 2 log k.
    const std::size_t count = candidates.size();
    std::size_t below = 0; // candidates before this index do not fit
    std::optional<std::size_t> fitting;
    for (std::size_t probe = 0, step = 1; !fitting && count > 0;) {
        if (fits(candidates[probe])) {
            fitting = probe;
            break;
        }
        below = probe + 1;
        if (below == count) {
            break;
        }
        probe = std::min(probe + step, count - 1);
        step *= 2;
    }
    if (!fitting) {
        return std::nullopt;
    }
    std::size_t first = *fitting;
    while (below < first) {
        const std::size_t middle = below + (first - below) / 2;
        if (fits(candidates[middle])) {
            first = middle;
        } else {
            below = middle + 1;
        }
    }
    return first;
}

double totalMain(const std::vector<platform::Size>& sizes, Axis axis, const Gap& gap) {
    double gaps = 0;
    for (std::size_t i = 0; i + 1 < sizes.size(); ++i) {
        gaps += gap(static_cast<std::int64_t>(i));
    }
    double mains = 0;
    for (const auto& size : sizes) {
        mains += mainLength(size, axis);
    }
    return gaps + mains;
}

std::vector<double> mainComponents(const std::vector<platform::Size>& sizes, Axis axis) {
    std::vector<double> mains;
    mains.reserve(sizes.size());
    for (const auto& size : sizes) {
        mains.push_back(mainLength(size, axis));
    }
    return mains;
}

} // namespace SizeSolve

namespace SizeAssignDown {

std::int64_t rootBox(const std::vector<double>& rawMains, double gap) {
    if (rawMains.empty()) {
        return 0;
    }
    double total = 0;
    for (const double main : rawMains) {
        total += main;
    }
    return floorToWhole(total + gap * static_cast<double>(rawMains.size() - 1));
}

std::vector<std::int64_t> assign(const std::vector<double>& rawMains, double gap,
                                 std::int64_t parentBox) {
    const std::size_t n = rawMains.size();
    std::vector<std::int64_t> shares(n, 0);
    if (n == 0) {
        return shares;
    }
    double total = 0;
    for (const double main : rawMains) {
        total += main;
    }
    total += gap * static_cast<double>(n - 1);
    if (!(total > 0) || parentBox <= 0) {
        return shares;
    }
    const auto parent = static_cast<double>(parentBox);
    std::int64_t given = 0;
    std::int64_t previous = 0;
    double end = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        end += (i == 0 ? 0 : gap) + rawMains[i];
        // Kept within the parent, so differences cannot overflow; only negative lengths can
        // carry a boundary outside it.
        const std::int64_t boundary =
            floorToWhole(platform::clampToBand(end / total * parent, 0.0, parent));
        const std::int64_t share = std::max<std::int64_t>(boundary - previous, 0);
        shares[i] = std::min(share, parentBox - given);
        given += shares[i];
        previous = boundary;
    }
    // The scaled last boundary can fall a hair short of the parent; the last share takes the rest.
    shares[n - 1] = parentBox - given;
    return shares;
}

std::pair<std::int64_t, std::int64_t> clampedPadding(double leading, double trailing,
                                                     std::int64_t parentBox) {
    const double lead = leading > 0 ? leading : 0;
    const double trail = trailing > 0 ? trailing : 0;
    const double sum = lead + trail;
    if (!(sum > 0)) {
        return {0, 0};
    }
    const auto parent = static_cast<double>(parentBox);
    if (sum <= parent) {
        return {floorToWhole(lead), floorToWhole(trail)};
    }
    const std::int64_t scaledLeading = floorToWhole(lead * (parent / sum));
    return {scaledLeading, parentBox - scaledLeading};
}

} // namespace SizeAssignDown

} // namespace vorlane
