// Slot runs, segment runs, active-window marks, section boundaries and meters.
#include "Engine/Geometry/IndicatorGeometry.h"

#include "Engine/Geometry/BarGeometry.h"
#include "Platform/Numbers/Clamp.h"

#include <algorithm>
#include <cmath>

namespace vorlane::BarGeometry {

namespace {

// A share within 0 … 1 where NaN means the whole.
double unitFraction(double fraction) {
    // NaN is tested first because ordered comparisons with it are false, so a clamp alone could
    // let it through into every length derived from the share.
    return std::isnan(fraction) ? 1.0 : platform::clampToBand(fraction, 0.0, 1.0);
}

// Slots of one size at a pitch of size + gap, the whole run centred on `center`.
IndicatorSlotRun evenRun(double center, std::int64_t count, double size, double gap) {
    IndicatorSlotRun run;
    const auto n = static_cast<double>(count);
    // There is one gap fewer than there are slots. Centre 50, three slots of 4 and gaps of 4 give
    // a length of 20 and slot centres at 42, 50 and 58. Callers pass a count of at least 1, which
    // the unsigned cast for the reservation below also relies on.
    const double length = n * size + (n - 1) * gap;
    run.slots.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        run.slots.push_back(
            {center - length / 2 + size / 2 + (size + gap) * static_cast<double>(i), size});
    }
    return run;
}

} // namespace

std::optional<std::int64_t>
IndicatorSlotRun::solidIndex(std::optional<std::int64_t> activeUnit) const {
    if (!activeUnit || *activeUnit < 0) {
        return std::nullopt;
    }
    // A positional run is tested first because its slot count says nothing about how many windows
    // there are: slot 0 is the track and slot 1, when present, the lit share.
    if (isPositionalShare) {
        return slots.size() >= 2 ? std::optional<std::int64_t>(1) : std::nullopt;
    }
    if (remainderIndex) {
        // With the remainder at index 2, position 1 lights slot 1, while positions 2 and 5 both
        // light slot 2.
        return std::min(*activeUnit, *remainderIndex);
    }
    if (*activeUnit < static_cast<std::int64_t>(slots.size())) {
        return activeUnit;
    }
    return std::nullopt;
}

double activeIndicatorCrossSign(const DockEdge& edge, bool towardCenter) {
    const double inner = innerCrossSign(edge);
    return towardCenter ? inner : -inner;
}

double activeIndicatorMarkThickness(double crossPad, double fraction, double maxPoints) {
    // The 1 point floor is applied last, so it also wins over a `maxPoints` below 1. A pad of 10
    // at 0.5 with a maximum of 3 gives 3; a pad of 1 at 0.5 gives 1.
    return std::max(1.0, std::min(crossPad * unitFraction(fraction), maxPoints));
}

double activeIndicatorBarLength(double target, double widthFraction, double minLength) {
    // Rounding comes before the floor, so a fractional `minLength` is returned as it is. A target
    // of 33 at 0.5 becomes 17, or 20 when the minimum is 20.
    return std::max(minLength, std::round(target * unitFraction(widthFraction)));
}

double activeIndicatorCrossCenter(double contentEdge, double itemCrossExtent, double bandThickness,
                                  double sign) {
    if (sign > 0) {
        return (contentEdge + itemCrossExtent + bandThickness) / 2;
    }
    return (contentEdge - bandThickness) / 2;
}

IndicatorMainSpan activeIndicatorMainSpan(IndicatorMainSpan item,
                                          std::optional<IndicatorMainSpan> icon) {
    return icon ? *icon : item;
}

std::int64_t indicatorSlotCapacity(IndicatorMainSpan span, double preferredSlotSize) {
    const double s = preferredSlotSize;
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!(s > 0)) {
        return 0;
    }
    // With gaps as wide as slots, n slots take (2n - 1) * s, which solves to this quotient: extent
    // 20 and size 4 give 24 / 8 = 3, filling the span exactly. The factor 2 assumes
    // indicatorSlotPreferredGapFraction is 1, as do the pitch and the remainder count in
    // indicatorSlotRun, so they must change together.
    return std::max<std::int64_t>(0, platform::floorToWhole((span.extent + s) / (2 * s)));
}

IndicatorSlotRun indicatorSlotRun(IndicatorMainSpan span, std::int64_t slots,
                                  double preferredSlotSize, std::optional<double> remainderWidth) {
    const double s = preferredSlotSize;
    const std::int64_t n = slots;
    if (n < 1 || !(s > 0)) {
        return {};
    }
    const double c = span.center;
    const double extent = span.extent;
    if (n <= indicatorSlotCapacity(span, s)) {
        return evenRun(c, n, s, s * indicatorSlotPreferredGapFraction);
    }

    const double w = std::max(remainderWidth.value_or(indicatorRemainderScale * s), s);
    // Counts the remainder slot too: m - 1 plain slots at a pitch of 2s, then w, must fit the
    // extent. Extent 30, size 4 and w 8 give 3.75, so m is 3. Around centre 50 the slots lie at 40
    // and 48 and the remainder at 58, spanning 54 to 62.
    const std::int64_t m = platform::floorToWhole((extent - w) / (2 * s) + 1);
    // Below 2 there would be no plain slot beside the remainder, so the run is squeezed instead.
    if (m >= 2 && n >= m) {
        IndicatorSlotRun run;
        const double pitch = 2 * s;
        const double start = c - (w + pitch * static_cast<double>(m - 1)) / 2;
        for (std::int64_t j = 0; j < m - 1; ++j) {
            run.slots.push_back({start + s / 2 + pitch * static_cast<double>(j), s});
        }
        run.slots.push_back({start + pitch * static_cast<double>(m - 1) + w / 2, w});
        run.remainderIndex = m - 1;
        return run;
    }

    // A lone slot gets here only when the span is shorter than the slot. It keeps its size and
    // overhangs both ends, and returning now avoids dividing by count - 1 = 0 below.
    if (n == 1) {
        return evenRun(c, 1, s, 0);
    }
    const auto count = static_cast<double>(n);
    double size = s;
    // Gaps give way first: extent 15 with three slots of 4 leaves gaps of 1.5, above the minimum
    // of 1.
    double gap = std::max((extent - count * s) / (count - 1), s * indicatorSlotMinimumGapFraction);
    if (extent < count * s + (count - 1) * gap) {
        // Slots shrink once the smallest gaps no longer suffice. Extent 15 with four slots of 4
        // gives 15 / 4.75, about 3.16, with gaps of about 0.79. At the size floor the run may grow
        // longer than the span, still centred on it.
        size = std::max(indicatorSlotMinimumSize,
                        extent / ((count - 1) * indicatorSlotMinimumGapFraction + count));
        gap = indicatorSlotMinimumGapFraction * size;
    }
    return evenRun(c, n, size, gap);
}

std::int64_t indicatorSegmentCapacity(double length) {
    // The added separator makes up for the last segment having none after it: length 11 gives 12 /
    // 4 = 3, that is 3 * 3 + 2 * 1.
    return std::max<std::int64_t>(
        0, platform::floorToWhole((length + indicatorSegmentSeparator) /
                                  (indicatorSegmentMinimumSize + indicatorSegmentSeparator)));
}

IndicatorSlotRun indicatorSegmentRun(IndicatorMainSpan span, std::int64_t segments,
                                     std::optional<std::int64_t> activeIndex, double lengthFraction,
                                     double minimumLength, SegmentDivisionStyle division) {
    const std::int64_t n = segments;
    if (n < 1) {
        return {};
    }
    const double c = span.center;
    const double minimum = minimumLength;
    // The span's extent is applied last, so it beats both the minimum and rounding up: an extent
    // of 10.6 at full share rounds to 11 and comes back to 10.6.
    const double length = std::min(
        std::max(minimum, std::round(span.extent * unitFraction(lengthFraction))), span.extent);
    const bool divides =
        division == SegmentDivisionStyle::places ||
        (division == SegmentDivisionStyle::fit && n <= indicatorSegmentCapacity(length));
    const auto count = static_cast<double>(n);

    if (!divides) {
        IndicatorSlotRun run;
        run.isPositionalShare = true;
        run.slots.push_back({c, length});
        if (activeIndex && *activeIndex >= 0 && *activeIndex < n) {
            // The share travels so that its outer edges meet the track's ends. Centre 50, length
            // 40, minimum 8 and index 1 of 5 give p = 0.25 and a centre of 42; index 4 gives 66,
            // ending at 70 with the track. A single window is centred, which also avoids 0 / 0.
            const double p = n == 1 ? 0.5 : static_cast<double>(*activeIndex) / (count - 1);
            run.slots.push_back(
                {c - length / 2 + minimum / 2 + p * std::max(length - minimum, 0.0), minimum});
        }
        return run;
    }

    double separator = indicatorSegmentSeparator;
    double segment = (length - (count - 1) * separator) / count;
    if (segment < indicatorSegmentMinimumSize) {
        // Separators shrink before segments go below their minimum: length 13 with four segments
        // gives separators of 1/3 and segments of 3. At length 10 the separators reach 0 and the
        // segments stay at 3, so the run is 12 long and overhangs.
        separator =
            n == 1 ? std::max(0.0, length - indicatorSegmentMinimumSize)
                   : std::max(0.0, (length - indicatorSegmentMinimumSize * count) / (count - 1));
        segment = std::max(indicatorSegmentMinimumSize, (length - (count - 1) * separator) / count);
    }
    return evenRun(c, n, segment, separator);
}

bool sectionBoundaryDraws(std::string_view leadingSection, std::string_view trailingSection) {
    return leadingSection != trailingSection;
}

double sectionBoundaryMarkThickness(double requested, double availableSpan) {
    // A span of 10 leaves room for 6, so a request of 8 is cut to 6. The room itself never drops
    // below 1, which keeps a mark in a very tight span.
    const double room = std::max(availableSpan - 2 * sectionBoundaryBreathingRoom, 1.0);
    return std::max(1.0, std::min(std::max(requested, 0.0), room));
}

double sectionBoundaryMarkLength(double itemCrossExtent) {
    return sectionBoundaryLengthFraction * itemCrossExtent;
}

platform::Rect meterRun(const platform::Rect& anchor) {
    // Scaling by the shorter side keeps the bar from thickening on a long anchor: 40 by 20 gives a
    // thickness of 3, an inset of 2.4 and a width of 35.2.
    const double side = std::min(anchor.width(), anchor.height());
    const double thickness = meterThicknessFraction * side;
    const double inset = meterInsetFraction * side;
    return {{anchor.minX() + inset, anchor.minY() + thickness},
            {std::max(0.0, anchor.width() - 2 * inset), thickness}};
}

platform::Rect meterFill(const platform::Rect& run, double fraction) {
    // The negated test must precede the cap below, because std::min with NaN as its first argument
    // returns NaN and would yield a NaN width.
    if (!(fraction > 0)) {
        return platform::Rect::zero();
    }
    return {{run.minX(), run.minY()}, {std::min(fraction, 1.0) * run.width(), run.height()}};
}

} // namespace vorlane::BarGeometry
