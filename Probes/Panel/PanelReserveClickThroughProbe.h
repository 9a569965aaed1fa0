// The panel reserve click-through check: on each screen edge a bare bar panel over a plain window
// of the check's own, and the window that takes the pointer at four points in and beyond it,
// asked of the window stack before and after the panel claims a growth reserve. The bar's own
// band must always take the pointer, a claimed reserve only where an item is drawn into it, and
// everything else must go through to the window behind. Every reading asks about real screen
// points, so the check runs only when the on-screen allowance is "1".
#pragma once

#include "Engine/Layout/DockEdge.h"
#include "Engine/Layout/PhysicalEdge.h"
#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes::PanelReserveClickThroughChecks {

inline constexpr std::string_view tag = "PANEL-RESERVE-CLICK-THROUGH";
inline constexpr double thickness = 80;
inline constexpr double claimedReserve = 44;
// The leg's screen (frame and visible frame) and the window behind the bar.
platform::Rect stageRect();

// Who takes a point: the bar's panel, the window behind it, or any other window (or none).
struct Taker {
    enum class Name { bar, behind, other };
    Name name = Name::other;
    std::uint64_t number = 0;

    bool operator==(const Taker&) const = default;
};
// "BAR", "BEHIND" or "OTHER(<number>)".
std::string label(const Taker& taker);
// The taker of a window the stack answered, named by the bar's and the behind window's own.
Taker takerOf(std::uint64_t hit, std::uint64_t bar, std::uint64_t behind);

struct Points {
    platform::Point band;
    platform::Point reserve;
    platform::Point outside;
    platform::Point overhang;
};
// The four points (screen coordinates, y up) of a bar whose band is `band`: in its middle at
// depths 40, 102 and 144 from the screen edge, and 130 along from its start at depth 102.
Points probePoints(PhysicalEdge edge, const platform::Rect& band);

// The drawn item's frame in the item container: across the 80-point band and 44 points into
// the reserve side, 60 points along the bar.
platform::Rect drawnItemFrame(PhysicalEdge edge);

struct Reading {
    Taker band;
    Taker reserve;
    Taker outside;
    Taker overhang;

    bool operator==(const Reading&) const = default;
};

struct LegResult {
    bool passed = false;
    std::string facts;
};
// Unclaimed: band on the bar, the rest behind; claimed: band on the bar, reserve and outside
// behind, and the overhang (when the drawn item covers its point) on the bar. The facts name the
// edge, both windows and each reading, and why an overhang went unmeasured.
LegResult evaluate(PhysicalEdge edge, std::uint64_t barWindow, std::uint64_t behindWindow,
                   const Reading& unclaimed, const Reading& claimed, bool overhangMeasured,
                   const std::optional<platform::Rect>& drawnFrame, const Points& points);

// "left", "right", "top" or "bottom".
std::string edgeName(PhysicalEdge edge);

} // namespace vorlane::probes::PanelReserveClickThroughChecks

namespace vorlane::probes {

// The probe's entry; the run ends the process.
void runPanelReserveClickThroughProbe(const ProbeRun& run);

} // namespace vorlane::probes
