// The fixture bar: a full bar controller over the service stand-ins, its configuration and bar
// state private copies in a scratch folder, its panel far off every screen unless the launch
// allows on-screen running, settled into a known shape (grouping off, labels on, the chrome
// applied, one refresh). And its teardown: the bar stopped first, then the stores restored, so
// no late save lands outside the scratch folder.
#pragma once

#include "Engine/Geometry/ScreenMetrics.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/StoredArrangement.h"
#include "Probes/Seam/BarHandle.h"
#include "Vorlane/Wiring/ProgramBarBase.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorlane::platform {
class Executor;
class Screens;
} // namespace vorlane::platform

namespace vorlane::probes {

// Where the off-screen fixture bar's screen frame starts, on both axes.
inline constexpr double probeOffscreenOrigin = -300000;

// What a fixture bar is staged with. The program's stage is the main executor, the toolkit's
// screens, the launch's on-screen allowance and the shell's services; tests stage their own.
struct ProbeBarStage {
    platform::Executor* executor = nullptr;
    // Null: no screen at all.
    std::shared_ptr<const platform::Screens> screens;
    bool allowsOnscreen = false;
    ProgramBarBaseMaker base;
    // Written into the isolated bar state before the bar is built, so it starts arranged so.
    StoredArrangement arrangement;

    static ProbeBarStage program();

    // The program's bar base for this stage, its executor the stage's where the base brings
    // none; none without an executor or a base.
    std::optional<ProgramBarBase> barBase() const;
};

// The first screen's frame and visible frame, or (0, 0, 1440, 900) and (0, 0, 1440, 875) without
// one; the second form asks the toolkit's screens.
ScreenMetrics primaryScreenMetrics(const platform::Screens* screens);
ScreenMetrics primaryScreenMetrics();

// Both rectangles moved by one offset, so the frame's origin lands at (-300000, -300000) and the
// visible frame keeps its place relative to it.
ScreenMetrics offscreenProbeMetrics(const ScreenMetrics& screen);

// The controller over the three stand-ins with the program's composition, not started.
// `openSettings` is what the bar calls to open the settings; both callbacks may be empty.
std::shared_ptr<BarController>
initForDragProbeServices(ProgramBarBase base, const ScreenMetrics& screen,
                         std::shared_ptr<DragProbeWindowService> windows,
                         std::shared_ptr<DragProbeSpaceService> spaces,
                         std::shared_ptr<DragProbeAppService> apps,
                         std::function<void()> openSettings, std::function<void()> onChromeChange);

// The stage's first screen, moved off every screen unless the stage allows on-screen running.
ScreenMetrics probeStageScreen(const ProbeBarStage& stage);

// Isolates the stores (as makeProbeBarController does), writes the stage's arrangement into the
// isolated bar state and builds the controller over the stand-ins on the stage's screen, not
// started, its motion written to motion records of its own
// (probeMotionRecords) unless the base brings an observer; null, with the stores restored, when
// it cannot be built.
std::shared_ptr<BarController>
buildProbeBarController(ProgramBarBase base, std::shared_ptr<DragProbeWindowService> windows,
                        std::shared_ptr<DragProbeSpaceService> spaces, bool keepBarState,
                        const ProbeBarStage& stage);

// Isolates the stores (whole bar state when `keepBarState`, else without groups and
// item-preference overrides), builds the controller off-screen (unless allowed on screen) and
// starts it, then waits 300 ms, switches grouping off through the settings coordinator, waits
// 300 ms, writes "show-labels" true for the chrome, loads and applies the chrome, and refreshes
// once unless a drag is in flight. The waits go through the stage's executor, and a cancelled
// wait counts as waited. Answers null, having isolated nothing, when the stage has no executor
// or no base. Main thread only.
platform::Task<std::shared_ptr<BarController>>
makeProbeBarController(std::shared_ptr<DragProbeWindowService> windows,
                       std::shared_ptr<DragProbeSpaceService> spaces, bool keepBarState,
                       ProbeBarStage stage = ProbeBarStage::program());

// The identity of the bar's first user group, while a top-level item view shows it; none when
// the bar has no group or draws none.
std::optional<std::string> firstUserGroupIdentity(const BarController& bar);

// One render pass of the bar, unless a drag is in flight (a pass would cut it short).
platform::Task<void> refreshProbeBarUnlessDragging(std::shared_ptr<BarController> bar);

// Stops the fixture bar, then restores the store redirections that were in force before it and
// removes its scratch folder. Null stops nothing but still restores.
void tearDownProbeBar(const std::shared_ptr<BarController>& controller);
// The same as a finish operation's clean-up step (ProbeReport::finishStoppingController takes
// it, and restores the stores itself after it).
std::function<void()> probeBarStopper(std::shared_ptr<BarController> controller);

} // namespace vorlane::probes
