// The panel lift clip probe: an item lifted by the hover rise is drawn whole. On a fixture bar
// of six windows with the rise at full magnitude, the hover on the middle item must make the
// panel claim a growth reserve deep enough for the lifted item, the lifted drawing must land in
// that band, the reserve must be given back when the pointer leaves, and a badge-shaped mark
// overhanging the item by 10 points must deepen the reserve by as much. The panel's content is
// drawn lifted, at rest with the reserve held, and lifted with the reserve taken away.
#pragma once

#include "Engine/Layout/DockEdge.h"
#include "Platform/UI/Bitmap.h"
#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view panelLiftClipVariable = "VORLANE_PROBE_PANEL_LIFT_CLIP";
inline constexpr std::string_view panelLiftClipDirVariable = "VORLANE_PROBE_PANEL_LIFT_CLIP_DIR";
inline constexpr std::string_view panelLiftClipTag = "PANEL-LIFT-CLIP-1";

namespace PanelLiftClipProbe {

// Whether line `index` (a row, or a column when `byColumns`) differs between the two drawings:
// every second pixel along it, from the first, compared on each of its four bytes; a difference
// of 25 or more on one is a change.
bool lineDiffers(const platform::Bitmap& a, const platform::Bitmap& b, int index, bool byColumns);
// The lines that differ, ascending; none when either drawing is missing or their sizes differ.
std::vector<int> changedLines(const std::optional<platform::Bitmap>& a,
                              const std::optional<platform::Bitmap>& b, bool byColumns);

struct Readings {
    DockEdge edge;
    double itemSize = 0;
    double thickness = 0;
    double peakLift = 0;
    double liftedReserve = 0;
    double releasedReserve = 0;
    double contentOverhang = 0;
    // How far the middle item's outer edge stands from the panel's screen edge, and how deep
    // the content is across the bar, while lifted.
    double itemTop = 0;
    double contentExtent = 0;
    // The content's length along the bar's cross axis's other side: its width on a horizontal
    // bar, its height on a vertical one (the drawing's pixels per point follow it).
    double contentLength = 0;
    std::optional<platform::Bitmap> lifted;
    std::optional<platform::Bitmap> rest;
    std::optional<platform::Bitmap> noReserve;
    double loopReserve = 0;
    double reserveWithTheMark = 0;
    double markOverhangReads = 0;
    bool displayAsleep = false;
};

struct Verdict {
    bool passed = false;
    std::string detail;
};
// The derived measures, the seven conditions and the detail text. The reserve band is chosen by
// the edge: the first rows of a bottom bar's drawing, the last of a top bar's, the last columns
// of a left bar's and the first of a right bar's; a vertical bar compares widths.
Verdict judge(const Readings& readings);

} // namespace PanelLiftClipProbe

// Starts the probe's task, which ends the process.
void runPanelLiftClipProbe(const ProbeRun& run);

} // namespace vorlane::probes
