// The hover lift content probe: with the rise on, everything an item shows inside its content
// (the icon, a live notification badge, the label) must lift together by exactly the lift the
// hover field gives at the pointer, away from the bar's edge, while the item's frame and active
// mark stay put. Item views staged from the fixture bar's chrome and from a running application
// with a notification count are swept under the pointer (the lift follows it), lifted over time
// (the content rises and falls through intermediate places, as the presentation shows it) and
// routed (clicks and accessibility still reach the views they reached before the content was
// gathered in a container of its own); two pictures show the item at rest and at its peak.
#pragma once

#include "Engine/Geometry/HoverStyles.h"
#include "Engine/Layout/DockEdge.h"
#include "Engine/Look/CodableBadge.h"
#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/ItemViewFixtures.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view hoverLiftContentVariable = "VORLANE_PROBE_HOVER_LIFT_CONTENT";
inline constexpr std::string_view hoverLiftContentDirVariable =
    "VORLANE_PROBE_HOVER_LIFT_CONTENT_DIR";
inline constexpr std::string_view hoverLiftContentTag = "HOVER-LIFT-CONTENT-1";

namespace HoverLiftContentProbe {

struct Fixture {
    double side = 0;
    double crossPad = 0;
    DockEdge edge;
    std::vector<CodableBadge> badges;
    std::string label = "Untitled";
    bool live = false;
    std::string source = "none (no running application reported a Dock badge)";
    HoverField field = HoverField::identity();
};

// Where each mark of an item view stands across the bar, in the item view's own layer: the
// centre of its layer on the bar's cross axis; none for a mark that is missing.
struct Sample {
    std::optional<double> icon;
    std::optional<double> badge;
    std::optional<double> label;
    std::optional<double> indicator;
};

// The item view staged from the fixture, in no window: an icon leaf and a label leaf, the
// fixture's badges, an active mark of the bar's shipped look, active and laid out.
driving::FixtureItemView stageItemView(const Fixture& fixture, const std::string& identity);

// The marks' places across the bar, as the model holds them or as the presentation shows them.
Sample sample(const BoxItemView& view, const DockEdge& edge, bool presentation);

// How far the content lifts with the pointer straight over it: the peak signed toward the middle
// of the screen; 0 for a field that lifts nothing.
double peakOffset(const Fixture& fixture);

struct LegResult {
    bool passed = false;
    std::string detail;
};

// One sweep position as measured: the lift the field gives there, how far the icon moved, the
// spread between the three marks' moves, and whether the mark and item held.
struct SweepStep {
    std::optional<double> cursor;
    double expected = 0;
    double icon = 0;
    double spread = 0;
    double indicator = 0;
    double rest = 0;
    bool itemHeld = false;
};
bool together(const SweepStep& step);
bool matches(const SweepStep& step);
// How many different icon moves there are, each counted in hundredths of a point (rounded half
// away from zero).
std::size_t distinctHundredths(const std::vector<double>& values);

// The motion leg's reading of its rise and fall samples against the rest sample.
struct MotionReading {
    // Each sample's icon move across the bar, signed so that a lift away from the edge is
    // positive, and the widest spread between the three marks' moves.
    std::vector<double> rise;
    std::vector<double> fall;
    double widest = 0;
    bool together = false;
    bool indicatorHeld = false;
};
// "motionOK=<b> motionPeak=... fall=[...]", or the unmeasured form when every sample read one
// value (counted in quarter points).
LegResult motionVerdict(const MotionReading& reading);

// The leg over three positions under the pointer, printing a line for each measured one.
LegResult sweepLeg(const Fixture& fixture,
                   const std::function<void(const std::string&)>& printLine);
// Clicks and accessibility over the staged item, its content gathered or not.
LegResult routingLeg(const Fixture& fixture);

} // namespace HoverLiftContentProbe

void runHoverLiftContentProbe(const ProbeRun& run);

} // namespace vorlane::probes
