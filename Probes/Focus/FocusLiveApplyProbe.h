// Focus mode end to end on the running bar: the probe turns it on through the bar's settings
// coordinator, as an edit in the settings window would, and watches two disposable helpers: the
// other one hidden at once while the frontmost one and this program stay visible, the frontmost
// window resized to the configured share of the available area, a full-screen window left alone,
// and everything it hid shown again once Focus mode is off.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Focus/FocusProbeLines.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view focusLiveVariable = "VORLANE_PROBE_FOCUS_LIVE";
inline constexpr std::string_view focusLiveName = "FOCUS LIVE APPLY";

// The planted fault of the maximize itself: the window's width share is ignored (the window
// takes the whole width of the area).
inline constexpr std::string_view maximizeIgnoresWidthFault = "focus-maximize-ignores-width";

// Hidden states as read: none for an application that is not running. B not found reads not
// hidden, A or this program not found reads hidden, and this program must be found to pass.
FocusCriterionReading focusLiveHideOthersReading(std::optional<bool> bHidden,
                                                 std::optional<bool> aHidden,
                                                 std::optional<bool> ownHidden);
// The 90 % leg: both fill percentages above 79. No frame, or an area without extent (-1), fails.
FocusCriterionReading focusLiveFillsReading(const std::optional<platform::Rect>& frame,
                                            const platform::Rect& area);
// The 50 % leg: a width percentage from 0 up to 79. No frame, or an area without width, fails.
FocusCriterionReading focusLiveNarrowerReading(const std::optional<platform::Rect>& frame,
                                               const platform::Rect& area);
// The full-screen frame read before and after a new maximize: equal, both read. Two missing
// frames measured nothing and fail.
FocusCriterionReading focusLiveFullscreenReading(const std::optional<platform::Rect>& before,
                                                 const std::optional<platform::Rect>& after);
// B running and not hidden; B not found reads hidden.
FocusCriterionReading focusLiveRestoresReading(std::optional<bool> bHidden);
// No application hidden at the end that was not hidden at the start.
FocusCriterionReading focusLiveHiddenDiffReading(const std::set<std::int32_t>& before,
                                                 const std::set<std::int32_t>& after);

// "PROBE <leg>: frame=<frame> availableArea=<area> measured widthPct=<W>", with " heightPct=<H>"
// when asked.
std::string focusLiveMaximizeLine(std::string_view leg, const platform::Rect& frame,
                                  const platform::Rect& area, bool withHeight);

// The live probe hook: starts the run beside the running bar; the run ends the process.
void runFocusLiveApplyProbe(const ProbeRun& run);

} // namespace vorlane::probes
