// A corner badge hangs on the item's chrome, the icon it draws, not on the corners of the item
// view's whole bounds. One item view is built alone (no bar, no window, no stores) with an icon
// and a count badge, laid out once, and its placed badge is compared with the origin the bar
// geometry prescribes for that corner of the icon. One synchronous pass that ends the process.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/ItemViewFixtures.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view chromeAnchorVariable = "VORLANE_PROBE_CHROME_ANCHOR";
inline constexpr std::string_view chromeAnchorTag = "CHROME-1";

// How far a badge may sit from its prescribed origin, on either axis.
inline constexpr double chromeAnchorTolerance = 0.5;

// The probe's item view: 72 points square at the origin, one icon leaf of the system symbol
// "macwindow" in a 44-point slot, and a count badge "3" on the main-end, cross-end corner; laid
// out. `resolveImage` draws the icon (the system symbols when empty); `scale` is the screen's.
driving::FixtureItemView makeChromeAnchorItemView(
    double scale, std::function<std::optional<platform::Image>(const ImageRef&)> resolveImage = {});

struct ChromeAnchorReading {
    // The badge's frame origin less the prescribed one, the larger of the two axes.
    double anchorDelta = 0.0;
    // The icon's frame, else the union of the leaves' frames.
    platform::Rect anchor;
    platform::Rect bounds;
};

// The reading of the view's first placed badge; none when it placed no badge.
std::optional<ChromeAnchorReading> readChromeAnchor(const BoxItemView& view);

// The badge sits within the tolerance of its prescribed origin, on an anchor that has an area and
// is not the view's bounds.
bool chromeAnchorHolds(const ChromeAnchorReading& reading);

// "anchorDelta=<delta> anchor=(x, y, w, h) bounds=(x, y, w, h)".
std::string chromeAnchorDetail(const ChromeAnchorReading& reading);

// The probe's entry: builds, measures and ends the process with the verdict.
void runDragChromeAnchorProbe(const ProbeRun& run);

} // namespace vorlane::probes
