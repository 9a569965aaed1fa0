// Sizing the bar's items for the length they may use. Every item declares its drawn size over
// the pressure scalar (1 at rest, 0 most compressed); the solve takes the largest scalar at which
// the items and the gaps between them fit, first with labels and then without them. Gaps tighten
// between 1 and 0.5, icons shrink below 0.5; items of protected sections never give way.
//
// Neighbours overlap only where neither draws a label: a label drawn in its whole width never
// lies under the next item, so a bar too full for its labels and their spacing drops them, and
// its bare icons then overlap, by at most the tightest gap (three quarters of an icon by default).
//
// Pure arithmetic over what the items tell it. Measuring an item costs the caller a lowering, so
// the solve asks for measures through `SizingMeasures`, and only for the samples it needs: a bar
// that settles at or above the boundary is never measured at shrunk icon sides, and labels are
// dropped only when the bar does not fit with them.
#pragma once

#include "Engine/Layout/Axis.h"
#include "Engine/Layout/MemberPlanning.h"
#include "Engine/Layout/SectionPressurePolicy.h"
#include "Platform/Geometry/Geometry.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace vorlane {

// How the bar was sized for one pass: the pressure scalar it settled at (1 resting, 0 most
// compressed), the icon side and gap that follow, and every item's drawn size and the gap after
// it (negative: the two overlap).
struct BarSizing {
    double scalar = 1;
    double iconSide = 0;
    double restingIconSide = 0;
    double gap = 0;
    bool labelsDropped = false;
    std::vector<platform::Size> drawnSizes;
    std::vector<double> pairGaps;

    bool operator==(const BarSizing&) const = default;
};

// What the solve knows of one top-level item before it is measured.
struct SizingItem {
    // Its section, whether it is a container (a member-laid group or the fold host) and whether
    // its section is protected.
    PairSide side;
    // Folded into the fold host without being the host: drawn inside the host, it takes no room
    // and no gap on the bar.
    bool foldedAway = false;

    bool operator==(const SizingItem&) const = default;
};

// The settings the solve reads: the chrome's lengths, the compaction steps switched on, the
// tightest gap modifier and the hover effect.
struct SizingSettings {
    double itemSize = 0;
    // The pad of an item as a share of its icon side; the resting gap is the pad × the modifier.
    double padFraction = 2.0 / 9.0;
    double gapModifier = 1;
    double wallMinimum = 1;
    bool showsItemLabels = false;
    bool tightenSpacing = true;
    bool shrinkIcons = true;
    bool removeLabels = true;
    double gapMinimum = 0;
    // Under the standard hover effect an item drawn as a bare icon reserves room to grow.
    bool standardHover = false;
    Axis axis = Axis::row;

    bool operator==(const SizingSettings&) const = default;
};

// What the solve asks of the items it sizes; indices are those of the solve's item list.
class SizingMeasures {
public:
    virtual ~SizingMeasures() = default;
    // The item's drawn size at an icon side with that pad, its label dropped when asked (an item
    // that draws nothing without its label keeps it); none when it cannot be measured.
    virtual std::optional<platform::Size> measure(std::size_t index, bool labelsDropped,
                                                  double iconSide, double pad) = 0;
    // The item's drawn sizes at every side with its pad (index for index), written to `sizes`;
    // false when one cannot be measured. Each side measured as `measure` measures it, in order.
    virtual bool measureSamples(std::size_t index, bool labelsDropped,
                                const std::vector<double>& iconSides,
                                const std::vector<double>& pads, platform::Size* sizes);
    // At rest, the item draws as a bare icon: an image and no label with text.
    virtual bool drawsBareIcon(std::size_t index, bool labelsDropped) = 0;
    // The item draws a label with text (beside its picture or alone), its label dropped when
    // asked (an item that draws nothing without its label keeps it).
    virtual bool drawsLabel(std::size_t index, bool labelsDropped) = 0;
    // The room the badges of the item and the next one need between them on the corners that
    // face each other, with each drawn at its extent; 0 without facing badges.
    virtual double facingBadgeFloor(std::size_t index, double leadingExtent,
                                    double trailingExtent) = 0;
    // The size the item shows now.
    virtual platform::Size currentExtent(std::size_t index) = 0;
};

// A sizing and what the solve learnt on the way: per item, whether it reserves room for the hover
// lift in the label mode of the last candidate solved (none when no candidate could be solved).
struct SizingSolution {
    BarSizing sizing;
    std::optional<std::vector<bool>> hoverReserve;
};

// One label mode's solve: none when some item cannot declare a size; the hover flags once the
// items declared their resting sizes.
struct SizingCandidate {
    std::optional<BarSizing> sizing;
    std::optional<std::vector<bool>> hoverReserve;
};

namespace ItemSizeSolver {

inline constexpr int sampleSteps = 8;
inline constexpr double leverBoundary = 0.5;
inline constexpr double shrunkIconFloor = 0.5;
inline constexpr double hoverReserveFraction = MemberPlanning::hoverLiftFraction;
inline constexpr double badgeOverhangFraction = 0.5;
inline constexpr double badgeCornerRadiusFraction = 0.42;

// The first label mode whose sizing fits (labels kept, then dropped when the settings show labels
// and the step is on), else the last one solved, else the fallback sizing.
SizingSolution solveBarSizing(const std::vector<SizingItem>& items, const SizingSettings& settings,
                              SizingMeasures& measures, double available);

// One solve in one label mode.
SizingCandidate sizingCandidate(const std::vector<SizingItem>& items,
                                const SizingSettings& settings, SizingMeasures& measures,
                                bool labelsDropped, double available);

// Every item at its current size, resting gaps, scalar 1.
BarSizing fallbackBarSizing(std::size_t count, const SizingSettings& settings,
                            SizingMeasures& measures);

// The kind of the gap after item `index`; the last item and anything past it have no neighbour:
// a wall.
PairGapKind pairGapKind(const std::vector<SizingItem>& items, std::size_t index);

// The total main length of a sizing: its drawn sizes along the axis and its pair gaps (its gap for
// an index past them).
double totalMain(const BarSizing& sizing, Axis axis);

} // namespace ItemSizeSolver

} // namespace vorlane
