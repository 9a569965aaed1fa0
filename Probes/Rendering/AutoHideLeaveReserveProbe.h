// Whether the auto-hiding bar's leave tracker covers the growth reserve exactly while the panel
// claims it: a pointer in the grown band has not left the bar, and once the reserve is released
// the same point lies outside the tracker again. Measured on a fixture bar over a scratch store,
// with the areas the tracker holds after the bar's own layout pass; one result line.
#pragma once

#include "Engine/Layout/DockEdge.h"
#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"
#include "Vorlane/Shell/ProbeLaunch.h"

#include <string>
#include <string_view>

namespace vorlane::platform {
class View;
} // namespace vorlane::platform

namespace vorlane::probes {

inline constexpr std::string_view autoHideLeaveReserveVariable =
    "VORLANE_PROBE_AUTO_HIDE_LEAVE_RESERVE";
inline constexpr std::string_view autoHideLeaveReserveTag = "AUTO-HIDE-LEAVE-RESERVE-1";
// The growth reserve claimed, and how far past the bar the point lies (half of it).
inline constexpr double leaveReserveClaim = 44.0;
inline constexpr double leaveReservePointReach = 22.0;

bool autoHideLeaveReserveProbeRequested(const ProbeLaunch& launch);

// In the item container's coordinates: the middle of the container along the bar, 22 points
// past the bar across it (beyond the thickness at the end cross side of a horizontal bar, before
// 0 at its start; the other way round on a vertical bar).
platform::Point leaveReserveProbePoint(const DockEdge& edge, double thickness,
                                       const platform::Rect& containerBounds);

// Whether any area the tracker holds now contains the point, taken from the container to the
// tracker. It refreshes nothing: what counts is what the bar's own layout left there.
bool leaveTrackerHolds(const platform::View& tracker, const platform::View& container,
                       platform::Point point);

// Whether the panel grew across the bar by the reserve, within half a point.
bool panelGrewByReserve(double extent, double thickness, double reserve);

struct LeaveReserveReadings {
    bool idleCovered = false;
    bool claimed = false;
    bool grew = false;
    bool whileClaimed = false;
    bool afterRelease = false;
    platform::Rect trackerBounds;
    platform::Rect containerBounds;
};

// Passed: the point lies outside the idle tracker, the claim took and grew the panel, the point
// lies inside while it is claimed and outside again after the release.
bool leaveReservePassed(const LeaveReserveReadings& readings);
// "idleNotOverhangCovered=… claimed=… grewByReserve=… overhangCoveredWhileClaimed=…
// overhangCoveredAfterRelease=… trackerBounds=(x, y, w, h) itemContainerBounds=(…) reserve=44.0".
std::string leaveReserveDetail(const LeaveReserveReadings& readings);
// "(x, y, width, height)", each in its shortest decimal form.
std::string leaveReserveRectText(const platform::Rect& rect);

void runAutoHideLeaveReserveProbe(const ProbeRun& run);

} // namespace vorlane::probes
