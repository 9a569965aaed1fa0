// The per-window conceal probe: on one window of a disposable Fixture Editor it starts for
// itself, it checks the two ways the element tree offers to conceal a single window and how fast
// each takes effect and is undone. Minimizing must take the window out of the window server's
// on-screen list, read back as minimized and come back when raised; parking writes a position
// 3000 points right of every screen and records whether the write is taken, where the window
// lands, whether it leaves the list and whether writing the start back restores it. Concealment
// is judged by the on-screen list, never by what the element tree says. It builds no bar, writes
// no evidence and ends the helper before its verdict.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/ApplicationVerbs/DesktopActivationStage.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view perWindowVariable = "VORLANE_PROBE_PERWINDOW";

struct PerWindowConcealLimits {
    static constexpr platform::Duration poll = std::chrono::milliseconds(20);
    static constexpr platform::Duration deadline = std::chrono::milliseconds(3000);
    // A latency meets its ceiling when it is at most this many milliseconds.
    static constexpr double latencyCeilingMilliseconds = 250.0;
    static constexpr double parkBeyondScreens = 3000.0;
    // A position counts as reached when it is less than this far on each axis compared.
    static constexpr double positionTolerance = 2.0;
};

// What the legs do to the helper's one window and read back. Every member is set.
struct PerWindowSteps {
    // The numbers of the window server's on-screen windows, desktop elements left out; none
    // when the list cannot be read.
    std::function<std::optional<std::vector<std::uint32_t>>()> onScreenWindows;
    // "AXMinimized" true.
    std::function<void()> minimize;
    // "AXMinimized" false, "AXRaise", "AXMain" true.
    std::function<void()> raise;
    std::function<std::optional<bool>()> isMinimized;
    // "AXPosition": the frame's top-left corner, window-server points.
    std::function<std::optional<platform::Point>()> position;
    // The element tree's error code of the write, 0 when taken.
    std::function<std::int32_t(platform::Point)> setPosition;
    // The union of every screen's frame, from the null rectangle.
    std::function<platform::Rect()> screensUnion;
};

// A helper with a genuine window, and what acts on that window.
struct PerWindowHelper {
    std::int32_t pid = 0;
    std::uint32_t windowNumber = 0;
    PerWindowSteps steps;
};

struct PerWindowConcealServices {
    // The launch loop of the disposable helpers (its progress lines on the output); none after
    // its last attempt.
    std::function<platform::Task<std::optional<PerWindowHelper>>()> spawnHelper;
    // Ends the helper: politely, then forcibly, bounded.
    std::function<platform::Task<void>(std::int32_t pid)> endHelper;
    platform::Executor* executor = nullptr;
    ProbeOutput output;
};

// ---- The readings, as the legs judge them ----

// The list was read and holds the window. An unreadable list shows nothing either way.
bool listShowsWindow(const std::optional<std::vector<std::uint32_t>>& list, std::uint32_t window);
// The list was read and lacks the window: the window is concealed. An unreadable list is no
// concealment.
bool listLacksWindow(const std::optional<std::vector<std::uint32_t>>& list, std::uint32_t window);
// Whether a latency in milliseconds is within the ceiling (250.0 meets, 250.5 misses).
bool meetsLatencyCeiling(double milliseconds);
// The latency shown: truncated toward zero to whole milliseconds.
std::string wholeMilliseconds(double milliseconds);
// The park target's horizontal coordinate: the union's right edge plus 3000 points; a null union
// (no screen listed) counts its right edge as 0.
double parkTargetX(const platform::Rect& screensUnion);
// The position was read and lies less than 2 points from `x` horizontally.
bool reachedX(const std::optional<platform::Point>& position, double x);
// The position was read and lies less than 2 points from `start` on each axis.
bool backAt(const std::optional<platform::Point>& position, platform::Point start);

// ---- The texts of its lines ----

// "<latency>ms against a 250ms ceiling".
std::string latencyMeasureDetail(double milliseconds);
// "landed at x=<x|unreadable>, asked for x=<target>", and, only when the target was not reached,
// why a position write cannot take a window off the screen.
std::string parkReachDetail(const std::optional<platform::Point>& landed, double targetX,
                            bool reached);
// Why parking conceals nothing, when the window stayed in the list; what the list showed
// otherwise.
std::string parkConcealDetail(const std::optional<std::vector<std::uint32_t>>& list,
                              std::uint32_t window);
// "back to Optional((x, y)) from (x0, y0)", or "back to nil from (x0, y0)" when unreadable.
std::string parkRestoreDetail(const std::optional<platform::Point>& now, platform::Point start);
// "PER-WINDOW CONCEAL PROBE: OK", or ": FAIL " and the failures joined by ",".
std::string perWindowVerdictLine(const std::vector<std::string>& failures);

// ---- The legs and the run ----

// Each prints its lines through the report (the measures as their own lines) and returns.
platform::Task<void> perWindowMinimizeLeg(PerWindowSteps steps, std::uint32_t window,
                                          ProbeReport& report, platform::Executor& executor);
platform::Task<void> perWindowParkLeg(PerWindowSteps steps, std::uint32_t window,
                                      ProbeReport& report, platform::Executor& executor);

// The whole run: the spawn, both legs whatever the first gave, the helper's end, the verdict
// (status 0 with no failure, 1 otherwise).
platform::Task<void> perWindowConceal(PerWindowConcealServices services);

// The run over a desktop: the spawner's disposable editor, its window acted on through the
// element tree and judged by the desktop's on-screen window list; `screensUnion` answers the
// union of the screens' frames.
platform::Task<void> perWindowConcealOverDesktop(DesktopActivationServices services,
                                                 std::function<platform::Rect()> screensUnion);

// The probe's entry: starts the run on the main executor over the desktop the program chose;
// the run ends the process.
void runPerWindowConcealProbe(const ProbeRun& run);

} // namespace vorlane::probes
