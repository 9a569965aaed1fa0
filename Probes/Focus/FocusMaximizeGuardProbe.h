// The two guards of Focus mode's maximize, on the running bar with real applications: a maximize
// never moves or resizes this program's own window (its settings window), even while the
// workspace still names another application frontmost and the program's window already holds
// the keyboard focus; and a window that cannot grow to the requested size (Fixture Capped's size
// clamp) ends at the size it accepted, placed by the alignment for that size. It shows windows
// and takes the keyboard focus, so it runs only where the on-screen allowance is given.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Focus/FocusProbeLines.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view focusGuardVariable = "VORLANE_PROBE_FOCUS_OWN_WINDOW";
inline constexpr std::string_view focusGuardName = "FOCUS MAXIMIZE GUARD";

// The final line of a run without the on-screen allowance (status 2).
inline constexpr std::string_view focusGuardRefusal =
    "UNMEASURED FOCUS-MAXIMIZE-GUARD unmeasured=every-leg reason=real applications are made "
    "frontmost and this app's own window takes key set VORLANE_PROBE_ALLOW_ONSCREEN=1 to run it "
    "on a physical display";

// The planted fault of the maximize: the window's owner is taken to be the frontmost
// application, whoever owns the window holding the keyboard focus.
inline constexpr std::string_view maximizeTrustsFrontmostFault = "focus-maximize-trusts-frontmost";

// The title of this program's settings window, as the element tree reads it.
inline constexpr std::string_view settingsWindowTitle = "Vorlane Settings";

// The workspace names the helper frontmost.
FocusCriterionReading guardHelperFrontmostReading(std::optional<std::int32_t> frontmost,
                                                  std::int32_t helper);

// What the divergence reading says: the split held (passed), or the workspace named this
// program at once (no split to measure on this window server).
struct GuardDivergence {
    bool splitHeld = false;
    std::string detail;
};
GuardDivergence guardDivergenceReading(std::optional<std::int32_t> frontmost, std::int32_t self);

// The settings window's frame before and after the maximize: both read and equal. A frame that
// could not be read measured nothing and fails.
FocusCriterionReading guardOwnWindowReading(const std::optional<platform::Rect>& before,
                                            const std::optional<platform::Rect>& after);

// The clamp leg: the origin the window ends at against the origin centred for the size it
// accepted, within 1.5 points on both axes.
FocusCriterionReading guardClampReading(const platform::Point& actual,
                                        const platform::Point& expected);

// The live probe hook: starts the run beside the running bar; the run ends the process.
void runFocusMaximizeGuardProbe(const ProbeRun& run);

} // namespace vorlane::probes
