// Whether letting go of a dragged item over a group shows a jump: at the instant of the drop the
// item is drawn at the rect the drag session released it at (within a point of its centre), and
// once the settle is over it is a member of the group. One verdict line, RELEASE-CONTINUITY.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

inline constexpr std::string_view releaseContinuityVariable = "VORLANE_PROBE_RELEASE_CONTINUITY";

namespace ReleaseContinuityChecks {

inline constexpr std::string_view tag = "RELEASE-CONTINUITY";
// How far the drawn centre may lie from the released one, on each axis.
inline constexpr double centreTolerance = 1.0;

// Both rects exist and their centres lie within the tolerance on both axes; sizes are not
// compared.
bool atReleaseRect(const std::optional<platform::Rect>& drawn,
                   const std::optional<platform::Rect>& origin);
// The centre's x and y, each truncated to a whole number, joined by a comma.
std::string centreText(const platform::Rect& rect);
std::string mouseUpNote(const std::optional<platform::Rect>& drawn,
                        const std::optional<platform::Rect>& origin);
std::string afterSettleNote(bool joinedAsMember, std::size_t members);

} // namespace ReleaseContinuityChecks

// The settle courier's flier rect for the identity in the content container's coordinates, when
// the courier carries it and the container, its window and that window's screen exist.
std::optional<platform::Rect> probeFlierRectInContainer(const BarController& controller,
                                                        const std::string& identity);
// Where the bar draws the item now, in its item coordinates: the courier's flier when it carries
// it, else its shown top-level view (none when hidden), else its member view in the first
// container holding it, converted into the container's superview (none when either is hidden).
std::optional<platform::Rect> probeDrawnItemRect(const BarController& controller,
                                                 const std::string& identity);

// The probe's entry; the run ends the process.
void runReleaseContinuityProbe(const ProbeRun& run);

} // namespace vorlane::probes
