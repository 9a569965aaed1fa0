// The settle after a drag that the real pointer makes: mouse events posted to the window server
// over the visible bar start a real drag of an item, and after the drop its glide starts exactly
// where it was let go, the bar records one glide, the drag source's end ran and the
// configuration file is untouched. Three frames: a reorder, the same reorder under a refresh
// every 40 ms, and a drag too short to reorder (the item glides back from where it was let go).
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view realGestureUnmeasuredReason =
    "a real HID drag is delivered at screen coordinates over a visible bar";

// A gesture that reached the pointer too short: under 20 points when at least 20 were planned,
// else short of the plan.
bool gestureUnderDelivered(double planned, double travelled);

// "INCONCLUSIVE, the posted gesture under-delivered: travelled <t>pt of an intended <p>pt.
// Re-run; this is event delivery, not the settle path.", with the two distances as written.
std::string underDeliveredDetail(std::string_view travelled, std::string_view planned);

void runRealGestureProbe(const ProbeRun& run);

} // namespace vorlane::probes
