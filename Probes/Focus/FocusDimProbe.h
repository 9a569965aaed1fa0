// Focus mode draws the bar item of an application it hid dimmed: its concealed-item decoration
// writes the away opacity into the item's render attributes in place of the item's own. The
// probe runs that decoration over an item of a concealed application and one of a shown
// application, builds two bar item views from what it wrote, and checks without a bar or a
// window that the opacity reaches the view as its alpha, the shown item stays opaque and the
// dimmed item draws darker than its neighbour by a margin that keeps the two apart.
#pragma once

#include "Platform/Geometry/Color.h"
#include "Platform/UI/Bitmap.h"
#include "Probes/Focus/FocusProbeLines.h"
#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view focusDimVariable = "VORLANE_PROBE_DIM";
inline constexpr std::string_view focusDimFolderVariable = "VORLANE_PROBE_DIM_DIR";
inline constexpr std::string_view focusDimName = "FOCUS DIM";
inline constexpr std::string_view focusDimImageName = "focus-dim.png";

// The planted fault of the item view: the decoration's opacity never becomes its alpha.
inline constexpr std::string_view viewIgnoresOpacityFault = "item-view-ignores-opacity";

// The surface under the items: an opaque dark grey.
inline constexpr platform::SRGBColor focusDimGround{0.12, 0.12, 0.12, 1.0};
// The dimmed item must draw at least this much darker, on the 0 to 255 scale.
inline constexpr double focusDimLegibilityFloor = 20;

// The mean of the red, green and blue bytes over every pixel; none for an empty bitmap.
std::optional<double> focusDimBrightness(const platform::Bitmap& bitmap);

// The view's alpha against the opacity it should carry, within 0.001; "alphaValue=<alpha>".
FocusCriterionReading focusDimAlphaReading(double alpha, double expected);
// "plain=P concealed=C delta=P-C" (each truncated toward zero): the dimmed one draws darker.
FocusCriterionReading focusDimDarkerReading(double plain, double concealed);
// "delta=<P-C> against a floor of 20": darker by at least the floor.
FocusCriterionReading focusDimFloorReading(double plain, double concealed);

// The evidence picture: the plain image at the left edge and the concealed one 48 pixels to the
// right of it, both at the bottom edge, over the ground colour.
platform::Bitmap focusDimEvidence(const platform::Bitmap& plain, const platform::Bitmap& concealed);

// The probe router's entry: runs at once and ends the process.
void runFocusDimProbe(const ProbeRun& run);

} // namespace vorlane::probes
