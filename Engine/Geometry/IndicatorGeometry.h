// The geometry of the small marks an item draws beside or on its icon: the active-window mark,
// the run of slots or segments that shows several windows, the mark where two sections meet, and
// the progress meter. Lengths in points along the item's axes; which style is drawn is the
// caller's choice.
#pragma once

#include "Engine/Geometry/IndicatorStyles.h"
#include "Engine/Layout/DockEdge.h"
#include "Platform/Geometry/Geometry.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vorlane::BarGeometry {

// Gap between slots as a share of the slot size.
inline constexpr double indicatorSlotPreferredGapFraction = 1.0;
// Smallest gap, as a share of the slot size, when slots are squeezed.
inline constexpr double indicatorSlotMinimumGapFraction = 0.25;
inline constexpr double indicatorSlotMinimumSize = 2.0;
// Default remainder slot size as a multiple of the slot size.
inline constexpr double indicatorRemainderScale = 2.0;
inline constexpr double indicatorSegmentSeparator = 1.0;
inline constexpr double indicatorSegmentMinimumSize = 3.0;
// Room kept clear on each side of a section boundary mark.
inline constexpr double sectionBoundaryBreathingRoom = 2.0;
inline constexpr double sectionBoundaryLengthFraction = 0.6;
// Of the meter's anchor's shorter side.
inline constexpr double meterThicknessFraction = 0.15;
inline constexpr double meterInsetFraction = 0.12;

// Marks along an item's main axis. With a remainder index, the last slot is wider and stands for
// every window without a slot of its own; a positional share is one track (slot 0) with, when a
// window is active, a short lit share (slot 1) riding along it.
struct IndicatorSlotRun {
    struct Slot {
        double center = 0;
        double size = 0;
        bool operator==(const Slot&) const = default;
    };

    std::vector<Slot> slots;
    std::optional<std::int64_t> remainderIndex;
    bool isPositionalShare = false;

    // The slot to draw lit for the active window's position: none for no or a negative
    // position; the share of a positional run (none when it has no share); the remainder for a
    // position at or past it; else the position's own slot, if there is one.
    std::optional<std::int64_t> solidIndex(std::optional<std::int64_t> activeUnit) const;

    bool operator==(const IndicatorSlotRun&) const = default;
};

// Toward the middle of the screen (+1 on the bottom and left edges) or away from it.
double activeIndicatorCrossSign(const DockEdge& edge, bool towardCenter);

// crossPad × fraction (clamped into 0 … 1, NaN as 1), at most `maxPoints`, never below 1 point.
double activeIndicatorMarkThickness(double crossPad, double fraction, double maxPoints);

// target × fraction (as above) rounded to whole points (halves away from zero), at least
// `minLength`.
double activeIndicatorBarLength(double target, double widthFraction, double minLength);

// Beyond the item on the far side of the content edge for a positive sign, else before it.
double activeIndicatorCrossCenter(double contentEdge, double itemCrossExtent, double bandThickness,
                                  double sign);

// The icon's span when given, else the item's.
IndicatorMainSpan activeIndicatorMainSpan(IndicatorMainSpan item,
                                          std::optional<IndicatorMainSpan> icon);

// How many slots of `preferredSlotSize` fit the span with a slot's size between neighbours; 0 for
// a size that is not positive.
std::int64_t indicatorSlotCapacity(IndicatorMainSpan span, double preferredSlotSize);

// One slot per window, centred on the span, when they fit; else as many as fit with a wider
// remainder slot last (`remainderWidth`, by default twice the slot size, never below it); else
// the slots squeezed (gaps first, then slots down to 2 points).
IndicatorSlotRun indicatorSlotRun(IndicatorMainSpan span, std::int64_t slots,
                                  double preferredSlotSize,
                                  std::optional<double> remainderWidth = std::nullopt);

// How many segments of the smallest length fit with separators between them.
std::int64_t indicatorSegmentCapacity(double length);

// A bar span.extent × lengthFraction long (whole points, at least `minimumLength`, at most the
// span), divided into a segment per window (places, or fit when they fit), or one track with a
// lit share at the active window's place along it (share, or fit when they do not).
IndicatorSlotRun indicatorSegmentRun(IndicatorMainSpan span, std::int64_t segments,
                                     std::optional<std::int64_t> activeIndex, double lengthFraction,
                                     double minimumLength, SegmentDivisionStyle division);

// Exactly when the two sections differ.
bool sectionBoundaryDraws(std::string_view leadingSection, std::string_view trailingSection);
// The requested thickness, never below 1 point nor wider than the span between the neighbours
// less the breathing room on both sides.
double sectionBoundaryMarkThickness(double requested, double availableSpan);
double sectionBoundaryMarkLength(double itemCrossExtent);

// A bar across the anchor, inset from both ends, its near edge one thickness in from the
// anchor's minimum-y side.
platform::Rect meterRun(const platform::Rect& anchor);
// The run's leading share; the zero rectangle for a fraction of 0 or less or NaN.
platform::Rect meterFill(const platform::Rect& run, double fraction);

} // namespace vorlane::BarGeometry
