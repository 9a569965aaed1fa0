// The canvas probes' common start: a live fixture bar wearing the shipped wave shader, picked the
// way a person picks media, with its canvas page loaded. Neither function prints anything; every
// shortfall is an absent answer for the calling probe to report as it must.
#pragma once

#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Seam/BarReadings.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

inline constexpr const char* bundledWaveShaderName = "wave.frag";
// How long the installer waits for the picked canvas to be installed, and then for its page to
// load; and how long it lets the page settle before taking the page.
inline constexpr platform::Duration waveShaderInstallWait = std::chrono::seconds(5);
inline constexpr platform::Duration waveShaderLoadWait = std::chrono::seconds(5);
inline constexpr platform::Duration waveShaderSettleDelay = std::chrono::milliseconds(300);

// The shipped "wave.frag" in the program's samples folder, when the folder and the file exist.
// Main thread.
std::optional<std::filesystem::path> bundledWaveShaderURL();

// The page of the canvas the bar's panel wears now; empty when it wears none.
inspection::WornCanvasPage wornBackgroundCanvas(const BarController& controller);
// The hash of the stored media the bar's pinned material names; none without one.
std::optional<std::string> pinnedMediaHashOf(const BarController& controller);
// Waits up to 5 s for the canvas an adopted pick installs: one other than `before`, or any when
// the pick named the media already worn (the bar then keeps its canvas): that canvas's page,
// empty when none came. The waits run on `clock`. Main thread.
platform::Task<inspection::WornCanvasPage>
waitForPickedCanvas(std::shared_ptr<BarController> controller, inspection::WornCanvasPage before,
                    bool keepsCanvas, platform::Executor* clock);

// Picks the shipped wave shader on the bar as the open panel hands a person's pick to it (the
// file enters the asset store and becomes the background, as an undoable step), waits for the
// canvas the pick installs and for its page to load, lets it settle 300 ms and hands back the
// page of the canvas the bar wears then, which may be another than the one waited on. Empty when
// the shader is not shipped, the pick is refused, no canvas is installed in time, the page is still
// loading after 5 s or the bar wears no canvas at the end; a pick that was adopted stays. The waits
// run on `executor` (the main executor when none is given). Main thread.
platform::Task<inspection::WornCanvasPage>
installBundledWaveShaderBackground(std::shared_ptr<BarController> controller,
                                   platform::Executor* executor = nullptr);
// The same pick and waits, for a check that needs only the bar to wear the shader's canvas: whether
// it wore one at the end.
platform::Task<bool> wearBundledWaveShaderBackground(std::shared_ptr<BarController> controller,
                                                     platform::Executor* executor = nullptr);

} // namespace vorlane::probes
