// The conceal paths of the bar's panel (withdrawn, alpha-hidden, slid off its edge) and the four
// canvas legs of the panel surface conceal probe. Each leg wears a canvas of its own as the
// panel's background surface and reads the page's own clocks back: a blank page's animation
// frames (I), the shader page's own frame callback under the Speed row's off position (K), the
// wrapped video's playback clock (L) and every animation frame of the shader page (M). Each puts
// the panel's previous surface back and answers (passed, detail); a leg that cannot measure
// answers not passed with "unmeasured=" in its detail. The readings weigh through pure functions,
// so their thresholds are tested apart from the web engine.
#pragma once

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

enum class ConcealPath { withdrawn, alphaHidden, slidOffEdge };

// Every loop over the paths takes them in this order.
inline constexpr std::array<ConcealPath, 3> concealPaths{
    ConcealPath::withdrawn, ConcealPath::alphaHidden, ConcealPath::slidOffEdge};

// "withdrawn", "alphaHidden", "slidOffEdge".
std::string_view concealPathName(ConcealPath path);

// The path's conceal action on the controller's panel (the slide uses the controller's edge and
// screen, not animated) and its reveal action. Main thread only.
void concealPanel(BarController& controller, ConcealPath path);
void revealPanel(BarController& controller, ConcealPath path);

struct ConcealLegOutcome {
    bool passed = false;
    std::string detail;

    bool isUnmeasured() const;
};

// ---- The readings and how they weigh ----

inline constexpr std::string_view asleepReason =
    "unmeasured=display asleep, the web engine stops driving requestAnimationFrame";

// What a frame counter read around one conceal path (legs I and M); -1 is an unreadable count.
struct FrameConcealReading {
    ConcealPath path = ConcealPath::withdrawn;
    std::int64_t before = -1;
    std::int64_t during = -1;
    std::int64_t after = -1;
    bool asleepDuring = false;
    bool asleepAfter = false;
};
// Fewer than 6 frames across a 1.5 s concealment count as stopped, any frame after the reveal
// as resumed; a display seen asleep on any path turns the outcome unmeasured with every entry.
ConcealLegOutcome frameConcealOutcome(char letter, const std::vector<FrameConcealReading>& paths);

struct ShaderSpeedOffReading {
    std::int64_t shaderWhileOn = -1;
    std::int64_t shaderRightAfterOff = -1;
    std::int64_t shaderAfterWaiting = -1;
    std::int64_t otherWhileOn = -1;
    std::int64_t otherRightAfterOff = -1;
    std::int64_t otherAfterWaiting = -1;
    bool asleep = false;
};
// The speed push itself asks for one shaderTick frame, so animating means at least 6 of them
// while on; fewer than 6 more after the off push settled count as held.
inline constexpr std::int64_t shaderAnimatingFrames = 6;
ConcealLegOutcome shaderSpeedOffOutcome(const ShaderSpeedOffReading& reading);

// What the wrapped video's clock read around one conceal path (leg L), in seconds; -1.0 is an
// unreadable clock.
struct VideoClockReading {
    ConcealPath path = ConcealPath::withdrawn;
    double concealedStart = -1.0;
    double concealedEnd = -1.0;
    double revealedStart = -1.0;
    double revealedEnd = -1.0;
    std::string visibility = "?";
};
// Advanced while concealed: more than 0.05 s on some path; resumed: more than 0.02 s after every
// reveal.
ConcealLegOutcome videoClockOutcome(const std::vector<VideoClockReading>& paths);

// ---- The legs ----

// What a leg runs with: the bar, the scheduler of its waits, whether on-screen driving is
// allowed.
struct ConcealLegStage {
    std::shared_ptr<BarController> controller;
    platform::Executor* executor = nullptr;
    bool allowsOnscreen = false;
};

platform::Task<ConcealLegOutcome> runCanvasFrameConcealLeg(ConcealLegStage stage);
platform::Task<ConcealLegOutcome> runShaderSpeedOffLeg(ConcealLegStage stage);
platform::Task<ConcealLegOutcome> runVideoClockConcealLeg(ConcealLegStage stage);
platform::Task<ConcealLegOutcome> runShaderFrameConcealLeg(ConcealLegStage stage);

} // namespace vorlane::probes
