// Whether a badge on an item's corner keeps the part that hangs over the item's edge: on the
// badge corner editor's stage (its wells over the corners of the sample tile) and on four item
// views with one badge each, the overhang the geometry promises against the overhang a drawing
// shows, one line per corner, a capture of each and one verdict. One synchronous pass that ends
// the process.
#pragma once

#include "Engine/Look/BadgeCorner.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"
#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view badgeClipVariable = "VORLANE_PROBE_BADGE_CLIP";
inline constexpr std::string_view badgeClipDirVariable = "VORLANE_PROBE_BADGE_CLIP_DIR";

// The overhangs past the item's edges on the corner's side, in points.
struct BadgeOverhangMeasure {
    double geometricOverhangX = 0;
    double geometricOverhangY = 0;
    double measuredOverhangX = 0;
    double measuredOverhangY = 0;

    bool operator==(const BadgeOverhangMeasure&) const = default;
};

// Geometric: how far the badge's edge lies past the item's on each axis (0 for a badge inside).
// Measured: walking out from the item's edge in quarter points through the badge's middle row
// (column), up to a point past the badge's edge, the last step whose pixel is within 40 of the tint
// on each of red, green and blue. The rectangles are in the drawn view's coordinates, origin at the
// bottom left; a view size that is not positive measures nothing.
BadgeOverhangMeasure measureBadgeOverhang(const BadgeCorner& corner, const platform::Bitmap& bitmap,
                                          const platform::Rect& itemRect,
                                          const platform::Rect& badgeRect, double viewWidth,
                                          double viewHeight, double red, double green, double blue);

// Every axis whose geometric overhang exceeds half a point shows at least half of it.
bool badgeOverhangKept(const BadgeOverhangMeasure& measure);
// Whether either axis overhangs by more than half a point, so the rule asks something.
bool badgeOverhangAsksAnything(const BadgeOverhangMeasure& measure);

// "<prefix><corner>: geometricOverhangX=.. geometricOverhangY=.. measuredOverhangX=..
// measuredOverhangY=.." with two decimals each.
std::string badgeCornerLine(std::string_view prefix, std::string_view corner,
                            const BadgeOverhangMeasure& measure);

// The legs. A leg's verdict is none when nothing it draws overhangs by more than half a point: it
// then measures nothing and leaves the verdict to the other leg.
std::optional<bool> checkStageCorners(std::ostream& out, const std::string& folder);
std::optional<bool> checkItemCorners(std::ostream& out, const std::string& folder);

// A failed leg fails the probe; otherwise a leg that measured passes it, and with neither the
// probe measured nothing (exit status 2).
enum class BadgeClipVerdict { ok, fail, unmeasured };
BadgeClipVerdict badgeClipVerdict(std::optional<bool> stage, std::optional<bool> items);
std::string badgeClipVerdictLine(BadgeClipVerdict verdict);

// The probe's entry: both legs, then the verdict line and the end of the process.
void runBadgeClipBoundaryProbe(const ProbeRun& run);

} // namespace vorlane::probes
