// How the canvas probe reads the fixture bar's panel off a real screen: it orders the panel front
// under the rule that guards the user's display, waits until the panel is mapped with nothing
// stacked over it (and, for a canvas page, until the page is given frames), captures the strip
// under the panel's content, insists on two equal captures in a row, keeps the last one as PNG
// evidence, and ends every reading captured, unmeasured with a reason, or failed with a detail.
// Only VORLANE_PROBE_ALLOW_ONSCREEN=1 lets any of it touch a display; without it every reading
// ends unmeasured at once. The same discipline turns a page read (CanvasPageScripts) into a
// reading taken while the panel shows, or into none.
#pragma once

#include "Hosting/Capture/ScreenStripCapture.h"
#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/Screens.h"
#include "Probes/BarMedia/CanvasCaptureKit.h"
#include "Probes/BarMedia/CanvasPageScripts.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {
class BarController;
namespace platform {
class ScreenCapture;
class Screens;
} // namespace platform
} // namespace vorlane

namespace vorlane::probes {

struct ProbeRun;

// The fixed texts of the readings that could not be taken.
inline constexpr std::string_view coveredPanelReason =
    "another window covers this panel, so its page is composited no frames";
inline constexpr std::string_view noCompositorReason =
    "no on-screen compositor, set VORLANE_PROBE_ALLOW_ONSCREEN=1 to drive it";
inline constexpr std::string_view neverSteadyReason = "the panel never read the same twice running";
inline constexpr std::string_view noNewFrameReason =
    "the canvas painted no new frame for this reading to measure against";
inline constexpr std::string_view noPictureReason =
    "the canvas never carried a picture for this reading to compare";

// The first when on-screen driving is allowed, the second otherwise.
std::string_view gateRefusalReason(bool allowsOnscreen);

// The deadlines and pauses of the on-screen waits.
inline constexpr platform::Duration onscreenDeadline = std::chrono::seconds(20);
inline constexpr platform::Duration onscreenPause = std::chrono::milliseconds(400);
inline constexpr platform::Duration compositingWindow = std::chrono::milliseconds(400);

// What one panel reading came to.
struct PanelCaptureOutcome {
    enum class Kind { captured, unmeasured, failed };
    Kind kind = Kind::unmeasured;
    // The picture (captured).
    platform::CapturedImage image;
    // The reason (unmeasured) or the detail (failed).
    std::string text;

    static PanelCaptureOutcome captured(platform::CapturedImage image) {
        return {Kind::captured, std::move(image), {}};
    }
    static PanelCaptureOutcome unmeasured(std::string reason) {
        return {Kind::unmeasured, {}, std::move(reason)};
    }
    static PanelCaptureOutcome failed(std::string detail) {
        return {Kind::failed, {}, std::move(detail)};
    }
};

// What the readings of one run have seen of the panel's cover. A cover stays for the whole run,
// so once a wait has looked for a whole deadline without the panel ever showing, a later wait
// whose first look still finds it covered ends at once with the same answer instead of waiting
// out another deadline. A look that finds the panel showing forgets it.
struct PanelCoverMemory {
    bool stayedCoveredThroughADeadline = false;
};

// What the readings drive of the fixture bar's panel. The program's comes from the controller;
// tests script one.
struct PanelOnScreen {
    platform::Executor* executor = nullptr;
    // VORLANE_PROBE_ALLOW_ONSCREEN is "1".
    bool allowsOnscreen = false;
    // Orders the panel front by the probe's rule (bringPanelFrontForProbe).
    std::function<void()> bringFront;
    // The panel is mapped and nothing is stacked over it.
    std::function<bool()> shows;
    // The page of the canvas the panel wears now; null when it wears none.
    std::function<std::shared_ptr<CanvasPage>()> installedPage;
    // The strip under the panel's content, captured with nothing left out.
    std::function<platform::Task<ScreenStripOutcome>()> captureStrip;
    // Whether a capture could be attempted at all on this machine.
    std::function<platform::Task<bool>()> canCapture;
    // Shared by every copy, so every leg of a run learns what one of them saw of the cover.
    std::shared_ptr<PanelCoverMemory> cover = std::make_shared<PanelCoverMemory>();
};

// One look at the panel: orders it front and answers whether it shows now.
bool lookAtPanel(const PanelOnScreen& panel);
// Whether a wait whose look just found the panel not showing ends at once: the run already
// looked for a whole deadline without the panel ever showing.
bool panelKnownCovered(const PanelOnScreen& panel);
// Notes that a wait looked for its whole deadline without the panel ever showing.
void notePanelStayedCovered(const PanelOnScreen& panel);

// The panel of the fixture bar, with the launch's allowance, the toolkit's screens and the
// desktop's screen capture (null: no capture can be taken). Main thread only.
PanelOnScreen panelOnScreen(std::shared_ptr<BarController> controller, const ProbeRun& run);
// The same from its parts: the executor the waits run on, whether on-screen driving is allowed,
// and the screen capture (null: none).
PanelOnScreen panelOnScreen(std::shared_ptr<BarController> controller, platform::Executor& executor,
                            bool allowsOnscreen,
                            std::shared_ptr<platform::ScreenCapture> screenCapture);

// Orders the panel's window front when on-screen driving is allowed, or when its frame meets no
// screen; a panel that reaches a display is left where it is otherwise.
void bringPanelFrontForProbe(BarController& controller, bool allowsOnscreen,
                             const platform::Screens& screens);
// The panel's window is visible and the window system vouches that nothing covers it.
bool panelStandsOnScreen(const BarController& controller);
// The strip under the panel's content container in global coordinates; none without a window.
std::optional<platform::Rect> panelStripRect(const BarController& controller);

// The capture's picture as the UI kit's bitmap, for its PNG.
platform::Bitmap captureBitmap(const platform::CapturedImage& image);
// The screen as a strip capture sees it: its frame and scale, and the display of its pixel size
// that the capture lists (none when suppressed, without a capture or without such a display).
platform::Task<StripScreen> stripScreenFor(std::shared_ptr<platform::ScreenCapture> capture,
                                           platform::Screen screen);
// Whether a capture could be attempted now; false without one.
platform::Task<bool> canCaptureWith(std::shared_ptr<platform::ScreenCapture> capture);

// "absent: " and the absence's case name (suppressed, noDisplays, noMatchingDisplay,
// offScreen, captureFailed, redrawFailed).
std::string absenceText(ScreenStripAbsence absence);
// "bar-media-canvas-<name>.png".
std::string panelEvidenceFileName(std::string_view captureName);

// Nine colours of a capture at one sixth, one half and five sixths of each side, rows from the
// top; none where a point lies outside it.
PanelGrid samplePanelGrid(const platform::CapturedImage& image);

// Every wait below ends after its first look when that finds the panel still covered after a
// deadline the run already spent covered (panelKnownCovered), with the answer of a covered
// deadline.

// False at once without the allowance; else true once the panel shows within 20 s (a pause of
// 400 ms between looks).
platform::Task<bool> waitForPanelOnScreen(PanelOnScreen panel);
// False at once without the allowance; else true once, while the panel shows, its page counted
// a frame in a 400 ms window or its view has painted it (a still page asks for no frames),
// within 20 s.
platform::Task<bool> panelCompositesFrames(PanelOnScreen panel, std::shared_ptr<CanvasPage> page);
// The strip's capture; a captured one is written as evidence into the folder when one is given
// (a failed write ignored).
platform::Task<ScreenStripOutcome> capturePanelStrip(PanelOnScreen panel, std::string captureName,
                                                     std::optional<std::filesystem::path> folder);
// The reading: the gate (frames for a canvas page, else the panel on screen), then captures back
// to back while the panel shows until two in a row sample equal (or the first, without
// `requireTwoEqualReads`), within 20 s.
platform::Task<PanelCaptureOutcome>
capturePanelSteadily(PanelOnScreen panel, std::string captureName,
                     std::optional<std::filesystem::path> folder, bool requireTwoEqualReads);

// ---- Page reads taken while the panel shows ----
// Each gives none at once without the allowance, none when the panel did not show within 20 s,
// and takes its reading again when the panel stopped showing while it was being taken.

platform::Task<std::optional<std::int64_t>> watchdogFramesOnScreen(PanelOnScreen panel,
                                                                   std::shared_ptr<CanvasPage> page,
                                                                   platform::Duration window);
// A baseline grid, then a change of it within 20 s.
platform::Task<std::optional<bool>> canvasPaintsOnScreen(PanelOnScreen panel,
                                                         std::shared_ptr<CanvasPage> page);
// pageGridHoldsStill: an unreadable window is a reading of its own (nothing was measured).
platform::Task<std::optional<GridStillness>>
pageGridHoldsStillOnScreen(PanelOnScreen panel, std::optional<PageGrid> baseline,
                           std::shared_ptr<CanvasPage> page);
platform::Task<std::optional<bool>> pageGridChangesOnScreen(PanelOnScreen panel,
                                                            std::optional<PageGrid> baseline,
                                                            std::shared_ptr<CanvasPage> page);
// Why a canvas reading off a real screen cannot be measured: the gate's refusal when the page
// is given no frames, noNewFrameReason when it paints nothing new; none when it can.
platform::Task<std::optional<std::string>>
canvasReadingUnmeasuredReason(PanelOnScreen panel, std::shared_ptr<CanvasPage> page);

// ---- The read-back gates ----

// awaitCanvasReadbackVaries while the panel shows.
platform::Task<std::optional<bool>>
awaitOnscreenCanvasReadbackVaries(PanelOnScreen panel, std::shared_ptr<CanvasPage> page);
// The gate's refusal when the first page is given no frames; noPictureReason when the second's
// read-back never varies; none when both hold.
platform::Task<std::optional<std::string>>
unmeasuredCanvasReadingReason(PanelOnScreen panel, std::shared_ptr<CanvasPage> framesPage,
                              std::shared_ptr<CanvasPage> readbackPage);
// waitForPageGridChange of the given read-back while the panel shows.
platform::Task<std::optional<bool>>
awaitOnscreenCanvasReadbackChange(PanelOnScreen panel, PageGrid readback,
                                  std::shared_ptr<CanvasPage> page);

} // namespace vorlane::probes
