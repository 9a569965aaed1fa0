// How a dragged item comes to rest, one frame per launch, read from the motion records the
// render pass keeps: a dropped item glides into its new slot exactly once (SETTLE-1); an item
// dragged off the bar and let go there glides back from where it was let go while its neighbour
// glides too (SETTLE-2); the glide of a dropped item starts where it was released, not at the
// slot it left (SETTLE-ORIGIN-1). Each prints one verdict line.
#pragma once

#include "Hosting/Focus/FrameMotionPolicy.h"
#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view settleVariable = "VORLANE_PROBE_SETTLE";

namespace SettleChecks {

inline constexpr std::string_view settleOnceFrame = "SETTLE-1";
inline constexpr std::string_view settleBackFrame = "SETTLE-2";
inline constexpr std::string_view settleOriginFrame = "SETTLE-ORIGIN-1";

// How far a recorded glide start may lie from the expected one, on each axis.
inline constexpr double originTolerance = 0.5;

// Whether the two rectangles' origins lie within the tolerance on both axes.
bool startsAt(const platform::Rect& start, const platform::Rect& expected);

// "move from (x,y,w,h)", "snap", "appear", or "none" without a decision.
std::string motionText(const std::optional<FrameMotionPolicy::Motion>& motion);

bool settleOncePassed(std::int64_t moveCount);
std::string settleOnceDetail(std::int64_t moveCount);

struct SettleBackReading {
    // The neighbour's latest decision.
    std::optional<FrameMotionPolicy::Motion> neighbour;
    // The dragged item's recorded glide starts.
    std::vector<platform::Rect> glides;
    // The dragged item's size centred on where it was let go.
    platform::Rect expected;
};
// The neighbour glides and the dragged item's first glide starts at the let-go frame.
bool settleBackPassed(const SettleBackReading& reading);
std::string settleBackDetail(const SettleBackReading& reading);

struct SettleOriginReading {
    // Not empty: a reading without any glide fails before a verdict.
    std::vector<platform::Rect> glides;
    platform::Rect release;
    platform::Rect preDragSlot;
};
// One glide only, starting at the release frame.
bool settleOriginPassed(const SettleOriginReading& reading);
std::string settleOriginDetail(const SettleOriginReading& reading);
std::string noGlideDetail(std::int64_t moveCount);

} // namespace SettleChecks

// The probe's entry for one of its frames; the run ends the process.
void runSettleProbe(const ProbeRun& run);

} // namespace vorlane::probes
