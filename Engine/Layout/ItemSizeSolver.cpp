// The pressure solve of the bar's items: declarations sampled over the scalar, the gaps between
// neighbours, and the choice between keeping and dropping labels.
#include "Engine/Layout/ItemSizeSolver.h"

#include "Engine/Layout/ExtentFunction.h"
#include "Engine/Layout/PressureSchedule.h"
#include "Engine/Layout/SizeSolving.h"
#include "Platform/Faults/PlantedFault.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace vorlane {

bool SizingMeasures::measureSamples(std::size_t index, bool labelsDropped,
                                    const std::vector<double>& iconSides,
                                    const std::vector<double>& pads, platform::Size* sizes) {
    for (std::size_t k = 0; k < iconSides.size() && k < pads.size(); ++k) {
        const auto size = measure(index, labelsDropped, iconSides[k], pads[k]);
        if (!size) {
            return false;
        }
        sizes[k] = *size;
    }
    return true;
}

} // namespace vorlane

namespace vorlane::ItemSizeSolver {

namespace {

// The planted fault that sizes the items of protected sections like the rest, while their views
// still draw them at rest: their icons then overhang the cells the solve gave them.
constexpr std::string_view protectedItemsSolvedAsPlainFault = "protected-items-solved-as-plain";

// Every item's declared sizes at one phase's scalars, row by row: what the solve reads at each
// candidate scalar, read as a table of breakpoints at those scalars is read (a constant item
// repeats its size).
struct Declared {
    std::vector<double> scalars;
    std::vector<platform::Size> rows;
    std::vector<bool> constant;
    bool anyFunction = false;
};

// Where a scalar falls among ascending scalars: between columns `lower` and `upper` at `t` when
// it interpolates, else at `lower` alone; as a breakpoint table places it.
struct Place {
    std::size_t lower = 0;
    std::size_t upper = 0;
    double t = 0;
    bool interpolates = false;
};

Place placeAmong(const std::vector<double>& scalars, double scalar) {
    const double s = detail::unitScalar(scalar);
    const std::size_t last = scalars.size() - 1;
    if (s <= scalars.front()) {
        return {0, 0, 0, false};
    }
    if (s >= scalars.back()) {
        return {last, last, 0, false};
    }
    for (std::size_t i = 1; i < scalars.size(); ++i) {
        if (s <= scalars[i]) {
            if (scalars[i] == scalars[i - 1]) {
                return {i, i, 0, false};
            }
            return {i - 1, i, (s - scalars[i - 1]) / (scalars[i] - scalars[i - 1]), true};
        }
    }
    return {last, last, 0, false};
}

double sideAt(const Declared& declared, std::size_t item, const Place& at, bool width) {
    const platform::Size* row = declared.rows.data() + item * declared.scalars.size();
    if (declared.constant[item]) {
        return width ? row[0].width : row[0].height;
    }
    const double a = width ? row[at.lower].width : row[at.lower].height;
    if (!at.interpolates) {
        return a;
    }
    const double b = width ? row[at.upper].width : row[at.upper].height;
    return a + (b - a) * at.t;
}

platform::Size sizeAt(const Declared& declared, std::size_t item, const Place& at) {
    return {sideAt(declared, item, at, true), sideAt(declared, item, at, false)};
}

// One candidate's view of the bar: the icon side over the scalar, the gap modifier, and which
// items reserve room for the hover lift.
class Candidate {
public:
    Candidate(const std::vector<SizingItem>& items, const SizingSettings& settings,
              SizingMeasures& measures)
        : items_(items), settings_(settings), measures_(measures), icon_(iconFunction(settings)) {
        kinds_.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            kinds_.push_back(pairGapKind(items, i));
        }
    }

    double iconSideAt(double scalar) const { return icon_.side(scalar, true); }

    double modifierAt(double scalar) const {
        return settings_.tightenSpacing ? GapLever::modifier(scalar, settings_.gapModifier,
                                                             settings_.gapMinimum, leverBoundary)
                                        : settings_.gapModifier;
    }

    // Every item's declared size at each of the scalars (ascending), raised so it never shrinks
    // as the scalar grows; false when an item cannot be measured (the items after it are not
    // measured).
    bool declare(bool labelsDropped, const std::vector<double>& scalars, Declared& declared) {
        const std::size_t columns = scalars.size();
        declared.scalars = scalars;
        declared.rows.assign(items_.size() * columns, platform::Size{});
        declared.constant.assign(items_.size(), false);
        declared.anyFunction = false;
        // The side and pad at each scalar are the same for every item: worked out once.
        std::vector<double> sides;
        std::vector<double> pads;
        sides.reserve(columns);
        pads.reserve(columns);
        for (const double s : scalars) {
            sides.push_back(iconSideAt(s));
            pads.push_back(sides.back() * settings_.padFraction * modifierAt(s));
        }
        const bool protectedAsPlain = platform::plantedFault(protectedItemsSolvedAsPlainFault);
        for (std::size_t i = 0; i < items_.size(); ++i) {
            platform::Size* row = declared.rows.data() + i * columns;
            if (items_[i].foldedAway) {
                declared.constant[i] = true;
                continue;
            }
            if (items_[i].side.isProtected && !protectedAsPlain) {
                const double r = std::floor(settings_.itemSize);
                const auto size = measures_.measure(
                    i, false, r, r * settings_.padFraction * settings_.gapModifier);
                if (!size) {
                    return false;
                }
                declared.constant[i] = true;
                std::fill(row, row + columns, *size);
                continue;
            }
            if (!measures_.measureSamples(i, labelsDropped, sides, pads, row)) {
                return false;
            }
            // Raised from the smallest scalar up; a failed comparison (NaN) keeps the running
            // value.
            platform::Size running;
            for (std::size_t k = 0; k < columns; ++k) {
                if (row[k].width > running.width) {
                    running.width = row[k].width;
                }
                if (row[k].height > running.height) {
                    running.height = row[k].height;
                }
                row[k] = running;
            }
            declared.anyFunction = true;
        }
        return true;
    }

    void noteHoverReserve(bool labelsDropped) {
        hover_.clear();
        hover_.reserve(items_.size());
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (!settings_.standardHover || items_[i].foldedAway) {
                hover_.push_back(false);
                continue;
            }
            hover_.push_back(
                measures_.drawsBareIcon(i, labelsDropped && !items_[i].side.isProtected));
        }
    }
    const std::vector<bool>& hoverReserve() const { return hover_; }

    // Which items draw a label in the mode: a label is never laid under a neighbour.
    void noteLabels(bool labelsDropped) {
        labelled_.assign(items_.size(), false);
        if (!settings_.showsItemLabels) {
            return;
        }
        for (std::size_t i = 0; i < items_.size(); ++i) {
            labelled_[i] = !items_[i].foldedAway &&
                           measures_.drawsLabel(i, labelsDropped && !items_[i].side.isProtected);
        }
    }

    double pairGap(std::size_t index, double scalar) const {
        if (foldedAway(index) || foldedAway(index + 1)) {
            return 0;
        }
        const AtScalar& at = atScalar(scalar);
        const double side = at.side;
        const double pad = side * settings_.padFraction;
        double gap = settings_.gapModifier * pad;
        const PairGapKind kind = index < kinds_.size() ? kinds_[index] : PairGapKind::wall;
        const double lift = settings_.standardHover ? hoverReserveFraction * side : 0.0;
        if (kind != PairGapKind::wall) {
            if (kind == PairGapKind::travelling && settings_.tightenSpacing) {
                gap = pad * at.modifier;
            }
            // Two items overlap only while neither draws a label: one laid under its neighbour
            // could not be read.
            if (gap < 0 && (labelled(index) || labelled(index + 1))) {
                gap = 0;
            }
            if (gap < 0) {
                return gap;
            }
        } else {
            const int count = (hoverFlag(index) ? 1 : 0) + (hoverFlag(index + 1) ? 1 : 0);
            const double wall = pad * settings_.wallMinimum - lift * count;
            gap = std::max(std::max(gap, 0.0), std::max(wall, 0.0));
        }
        if (index + 1 >= items_.size()) {
            return std::max(gap, 0.0);
        }
        const double leadingInset = hoverFlag(index) ? lift : 0.0;
        const double trailingInset = hoverFlag(index + 1) ? lift : 0.0;
        const double floor =
            measures_.facingBadgeFloor(index, side - 2 * leadingInset, side - 2 * trailingInset) -
            leadingInset - trailingInset;
        return std::max(gap, std::max(floor, 0.0));
    }

private:
    // The icon side and gap modifier at one scalar. The solve asks every pair's gap at one
    // scalar before it tries the next, so the last scalar's answers are kept.
    struct AtScalar {
        double scalar = 0;
        double side = 0;
        double modifier = 0;
    };
    const AtScalar& atScalar(double scalar) const {
        if (!at_ || at_->scalar != scalar) {
            at_ = AtScalar{scalar, iconSideAt(scalar), modifierAt(scalar)};
        }
        return *at_;
    }

    static ExtentFunction iconFunction(const SizingSettings& settings) {
        const double floor = settings.shrinkIcons ? shrunkIconFloor : 1.0;
        std::vector<ExtentFunction::Breakpoint> icon;
        for (const double s : PressureSchedule::sampledScalars(sampleSteps)) {
            const double side = settings.itemSize * IconScaleLever::scale(s, floor, leverBoundary);
            icon.emplace_back(s, platform::Size{side, side});
        }
        return ExtentFunction(std::move(icon));
    }

    bool foldedAway(std::size_t index) const {
        return index < items_.size() && items_[index].foldedAway;
    }
    bool hoverFlag(std::size_t index) const { return index < hover_.size() && hover_[index]; }
    bool labelled(std::size_t index) const { return index < labelled_.size() && labelled_[index]; }

    const std::vector<SizingItem>& items_;
    const SizingSettings& settings_;
    SizingMeasures& measures_;
    ExtentFunction icon_;
    std::vector<bool> hover_;
    std::vector<bool> labelled_;
    // The kind of the gap after each item, as `pairGapKind` tells it.
    std::vector<PairGapKind> kinds_;
    mutable std::optional<AtScalar> at_;
};

} // namespace

PairGapKind pairGapKind(const std::vector<SizingItem>& items, std::size_t index) {
    if (index + 1 >= items.size()) {
        return PairGapKind::wall;
    }
    return SectionPressurePolicy::kind(items[index].side, items[index + 1].side);
}

double totalMain(const BarSizing& sizing, Axis axis) {
    return SizeSolve::totalMain(sizing.drawnSizes, axis, [&sizing](std::int64_t i) {
        const auto index = static_cast<std::size_t>(i);
        return i >= 0 && index < sizing.pairGaps.size() ? sizing.pairGaps[index] : sizing.gap;
    });
}

SizingCandidate sizingCandidate(const std::vector<SizingItem>& items,
                                const SizingSettings& settings, SizingMeasures& measures,
                                bool labelsDropped, double available) {
    Candidate candidate(items, settings, measures);
    const std::vector<double> scalars = PressureSchedule::sampledScalars(sampleSteps);
    // From the boundary up every icon keeps its resting side, and the solve tries the scalars
    // from the top down: a bar that settles there is answered from the samples at or above the
    // boundary alone, and only a bar that does not gets measured at the shrunk sides. The
    // answer is the same, since an item never grows as its icons shrink.
    std::vector<std::vector<double>> phases;
    if (settings.shrinkIcons) {
        std::vector<double> upper;
        std::copy_if(scalars.begin(), scalars.end(), std::back_inserter(upper),
                     [](double s) { return s >= leverBoundary; });
        phases.push_back(std::move(upper));
    }
    phases.push_back(scalars);

    SizingCandidate answer;
    std::optional<SizeSolveResult> solved;
    Declared declared;
    const std::size_t n = items.size();
    const bool alongWidth = settings.axis == Axis::row;
    for (std::size_t phase = 0; phase < phases.size() && !solved; ++phase) {
        if (!candidate.declare(labelsDropped, phases[phase], declared)) {
            return answer;
        }
        if (phase == 0) {
            candidate.noteHoverReserve(labelsDropped);
            candidate.noteLabels(labelsDropped);
            answer.hoverReserve = candidate.hoverReserve();
        }
        // The upper phase's declarations hold their boundary sizes below the boundary; its gaps
        // do the same, so the total never shrinks as the scalar grows, which the search relies
        // on. The largest candidate at which the gaps and the items' main lengths fit, among 1,
        // 0 and the phase's scalars; scalar 0 when none fits (no items: 1).
        const double gapFloor = phase + 1 < phases.size() ? leverBoundary : 0.0;
        std::vector<double> candidates{1.0, 0.0};
        if (declared.anyFunction) {
            for (const double scalar : declared.scalars) {
                SizeSolve::addCandidate(candidates, detail::unitScalar(scalar));
            }
        }
        const auto fits = [&](double at) {
            double gaps = 0;
            for (std::size_t i = 0; i + 1 < n; ++i) {
                gaps += candidate.pairGap(i, std::max(at, gapFloor));
            }
            const Place place = placeAmong(declared.scalars, at);
            double mains = 0;
            for (std::size_t i = 0; i < n; ++i) {
                mains += sideAt(declared, i, place, alongWidth);
            }
            // A NaN total compares false: it does not fit.
            return gaps + mains <= available;
        };
        SizeSolveResult result;
        if (n == 0) {
            result.scalar = 1.0;
        } else {
            const auto first = SizeSolve::largestFitting(candidates, fits);
            result.scalar = first ? candidates[*first] : 0.0;
            const Place place = placeAmong(declared.scalars, result.scalar);
            result.sizes.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                result.sizes.push_back(sizeAt(declared, i, place));
            }
        }
        if (phase + 1 == phases.size() || result.scalar >= leverBoundary) {
            solved = std::move(result);
        }
    }
    BarSizing sizing;
    sizing.scalar = solved->scalar;
    sizing.iconSide = candidate.iconSideAt(sizing.scalar);
    sizing.gap = sizing.iconSide * settings.padFraction * candidate.modifierAt(sizing.scalar);
    sizing.restingIconSide = std::floor(settings.itemSize);
    sizing.labelsDropped = labelsDropped;
    sizing.drawnSizes = std::move(solved->sizes);
    for (std::size_t i = 0; i + 1 < sizing.drawnSizes.size(); ++i) {
        sizing.pairGaps.push_back(candidate.pairGap(i, sizing.scalar));
    }
    answer.sizing = std::move(sizing);
    return answer;
}

BarSizing fallbackBarSizing(std::size_t count, const SizingSettings& settings,
                            SizingMeasures& measures) {
    const double resting = std::floor(settings.itemSize);
    BarSizing sizing;
    sizing.scalar = 1;
    sizing.iconSide = resting;
    sizing.restingIconSide = resting;
    sizing.gap = resting * settings.padFraction * settings.gapModifier;
    sizing.labelsDropped = false;
    for (std::size_t i = 0; i < count; ++i) {
        sizing.drawnSizes.push_back(measures.currentExtent(i));
    }
    if (count > 1) {
        sizing.pairGaps.assign(count - 1, sizing.gap);
    }
    return sizing;
}

SizingSolution solveBarSizing(const std::vector<SizingItem>& items, const SizingSettings& settings,
                              SizingMeasures& measures, double available) {
    std::vector<bool> modes{false};
    if (settings.showsItemLabels && settings.removeLabels) {
        modes.push_back(true);
    }
    SizingSolution solution;
    std::optional<BarSizing> last;
    for (const bool labelsDropped : modes) {
        SizingCandidate candidate =
            sizingCandidate(items, settings, measures, labelsDropped, available);
        if (candidate.hoverReserve) {
            solution.hoverReserve = std::move(candidate.hoverReserve);
        }
        if (!candidate.sizing) {
            continue;
        }
        if (totalMain(*candidate.sizing, settings.axis) <= available) {
            solution.sizing = std::move(*candidate.sizing);
            return solution;
        }
        last = std::move(candidate.sizing);
    }
    solution.sizing = last ? std::move(*last) : fallbackBarSizing(items.size(), settings, measures);
    return solution;
}

} // namespace vorlane::ItemSizeSolver
