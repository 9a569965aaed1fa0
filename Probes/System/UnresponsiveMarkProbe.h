// The unresponsive mark probe: the three links of the chain that marks an application which has
// stopped answering. Leg A starts a fresh Fixture Editor, suspends it through the desktop's
// workspace and watches the bar's unresponsiveness monitor report it while it is stopped and drop
// it once it runs again, with the main thread never held meanwhile; the instance is resumed and
// ended on every path. Leg B loads the unresponsive mark as an extension into a fixture host and
// checks it came up with its badge kind and its change relay; leg C decorates a fixture item of an
// application reported unresponsive, draws it in a real item view and checks the badge is in the
// attributes, at its corner, and drawn there. One verdict line carries every leg's readings.
#pragma once

#include "Platform/UI/Bitmap.h"
#include "Probes/Kit/ProbeRun.h"

#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view unresponsiveMarkVariable = "VORLANE_PROBE_UNRESPONSIVE_MARK";
inline constexpr std::string_view unresponsiveMarkEvidenceVariable =
    "VORLANE_PROBE_UNRESPONSIVE_MARK_DIR";
// The application leg C's fixed service reports as unresponsive; it names no installed one.
inline constexpr std::string_view unresponsiveMarkSelfRenderBundle =
    "org.example.probe.unresponsive";
// The longest the main thread may go without running the heartbeat during leg A.
inline constexpr double unresponsiveMarkGapLimitSeconds = 0.3;

// Whether the two drawings differ anywhere in the start-end quarter of the item's image, where
// the mark sits: the image is the square at the top of the item, as wide as the item; its
// start-end corner is the leading end of the main axis and the trailing end of the cross axis in
// the bar's coordinates, whose vertical axis points up, so its leading top quarter in the
// drawing. Drawings of different sizes differ.
bool differsInStartEndCorner(const platform::Bitmap& decorated, const platform::Bitmap& plain);

// Whether the longest heartbeat gap leaves the main thread counted as never stalled (a gap of
// exactly the limit still does).
bool heartbeatNeverStalled(double maxGapSeconds);

void runUnresponsiveMarkProbe(const ProbeRun& run);

} // namespace vorlane::probes
