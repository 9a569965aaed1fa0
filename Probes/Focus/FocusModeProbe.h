// What focus mode rests on, measured on the live desktop with two disposable editor instances
// and no bar: when a hide asked from the workspace's activation handler takes effect (in the
// handler's own turn, and deferred to the next turn of the main queue); whether the bar's own
// window roster keeps a hidden application's window, beside the window list's on-screen
// baseline; whether the hide-others filter leaves out this program, the focused application and
// applications already hidden; that both helpers come back; and what the desktop does with a
// size write larger than the screen, and whether a window placed flush with the screen's trailing
// edge from the size it was granted stays on it.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Focus/FocusHelperApplications.h"
#include "Probes/Focus/FocusProbeLines.h"
#include "Probes/Kit/ProbeRun.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view focusModeVariable = "VORLANE_PROBE_FOCUS";

// What the activation handler saw of the same-turn hide: the hide request's answer, and the
// hidden state read right after it in the same turn. Both absent until the handler acted.
struct SyncHideResultBox {
    std::optional<bool> result;
    std::optional<bool> immediateIsHidden;
};

// What the handler acts through: the workspace's hide and hidden state, and a later turn of the
// main queue.
struct ActivationHideActions {
    std::function<bool(std::int32_t pid)> hide;
    std::function<bool(std::int32_t pid)> isHidden;
    std::function<void(std::function<void()> work)> later;
};

// The activation handler: B activated while the box is empty hides A in this very turn and fills
// the box; A activated asks for B's hide one main-queue turn later; anything else (another
// application, B again once the box is filled) does nothing.
void handleHelperActivation(std::int32_t activatedPID, std::int32_t a, std::int32_t b,
                            SyncHideResultBox& box, const ActivationHideActions& actions);

// How the same-turn hide read.
enum class SyncHideReading {
    // Refused and without effect in the handler turn, yet hidden 50 ms later.
    refusedThenResolved,
    // The handler never acted.
    handlerNeverFired,
    // Refused and still not hidden 50 ms later.
    refusedAndStuck,
    // Taken in the handler turn (accepted, or hidden at once): the refuse-then-resolve timing
    // does not happen on this window server, so it cannot be judged here.
    tookEffectAtOnce,
};

SyncHideReading readSyncHide(const SyncHideResultBox& box, bool hiddenAt50ms);

// "hide() returned <result>, immediate A.isHidden=<immediate> (same handler turn), +50ms
// A.isHidden=<sample>".
std::string syncHideDetail(const SyncHideResultBox& box, bool hiddenAt50ms);

// The position that puts a window of `actual` size flush with the screen's trailing edge, never
// left of its leading edge, at its top.
platform::Point flushTrailingPosition(const platform::Rect& screen, const platform::Size& actual);
// Whether the window's extent lies on the screen, within a point on each side; y is not judged.
bool landedOnScreen(const platform::Point& landed, const platform::Size& actual,
                    const platform::Rect& screen);
// Whether the desktop granted another size than the one asked for (exact comparison).
bool sizeWasClamped(const platform::Size& requested, const platform::Size& actual);

// The window numbers named by the identities of a roster, those that name none left out.
std::vector<std::uint32_t> rosterWindowNumbers(const std::vector<std::string>& identityTokens);

inline constexpr platform::Duration focusRefreshPause = std::chrono::milliseconds(125);
inline constexpr platform::Duration focusSettlePause = std::chrono::milliseconds(500);
inline constexpr platform::Duration focusPoll = std::chrono::milliseconds(250);
inline constexpr platform::Duration focusHideDeadline = std::chrono::seconds(5);
inline constexpr double focusOversize = 4000.0;

// The probe's entry: starts the run on the main executor; the run ends the process.
void runFocusModeProbe(const ProbeRun& run);

// The run itself, which ends through the services' output.
platform::Task<void> focusModeRun(FocusHelperServices services);

} // namespace vorlane::probes
