// The panel growth idle parity probe: a bar panel grown by a growth reserve draws its bar strip
// exactly as an idle panel of the plain bar size would. For each screen edge, idle and with a
// reserve of 44 points, a panel of its own wears a known surface and two known items; the bar
// strip cut out of its drawing must match a drawing of the strip made by hand, and both go to
// the evidence folder.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"
#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view panelGrowthIdleParityVariable =
    "VORLANE_PROBE_PANEL_GROWTH_IDLE_PARITY";
inline constexpr std::string_view panelGrowthIdleParityDirVariable =
    "VORLANE_PROBE_PANEL_GROWTH_IDLE_PARITY_DIR";
inline constexpr std::string_view panelGrowthIdleParityTag = "PANEL-GROWTH-IDLE-PARITY";

namespace PanelGrowthIdleParityProbe {

// The rectangle of a drawing of a whole view (`viewSize` points, y up from the bottom) that
// shows `rect`, in pixels from the top left, rounded half away from zero; none when it leaves
// the drawing or is under a pixel on a side.
std::optional<platform::Bitmap> crop(const platform::Bitmap& whole, const platform::Rect& rect,
                                     platform::Size viewSize);
// Same pixel size, and every pixel sampled on a 4-pixel grid within 60 on each channel.
bool matches(const std::optional<platform::Bitmap>& a, const platform::Bitmap& b);

} // namespace PanelGrowthIdleParityProbe

// One synchronous pass that ends the process.
void runPanelGrowthIdleParityProbe(const ProbeRun& run);

} // namespace vorlane::probes
