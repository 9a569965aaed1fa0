// The panel item clip probe: an item that rises above its container is not cut off by it. A
// scene of a white backdrop, a bar-like container at its foot and an item reaching 60 points
// above the container is drawn twice, once with the container clipping (the item must not show
// above it) and once clipping as a real bar panel's containers do once its corners are rounded
// (the item must show); both drawings go to the evidence folder.
#pragma once

#include "Platform/UI/Bitmap.h"
#include "Probes/Kit/ProbeRun.h"

#include <array>
#include <optional>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view panelItemClipVariable = "VORLANE_PROBE_PANEL_ITEM_CLIP";
inline constexpr std::string_view panelItemClipDirVariable = "VORLANE_PROBE_PANEL_ITEM_CLIP_DIR";
inline constexpr std::string_view panelItemClipTag = "PANEL-ITEM-CLIP";

namespace PanelItemClipProbe {

// The red, green, blue and alpha bytes (unpremultiplied) of the pixel under a point of a view
// `width` x `height` points drawn into `bitmap`, y up from the bottom: the column x times the
// pixels per point across, the row (height - y) times the pixels per point down, each rounded
// half away from zero and held inside the bitmap (0 on a side it has no pixels on).
std::array<int, 4> samplePixel(const platform::Bitmap& bitmap, double x, double y, double width,
                               double height);
// The item color's expected red, green and blue bytes against a sample: each within 40.
bool showsItem(const std::array<int, 4>& sample);

} // namespace PanelItemClipProbe

// One synchronous pass that ends the process.
void runPanelItemClipProbe(const ProbeRun& run);

} // namespace vorlane::probes
