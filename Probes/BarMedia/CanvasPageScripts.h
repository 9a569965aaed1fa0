// The canvas probe's reads from inside the media canvas page, which need no display: the page
// grid (nine samples of the page as it composites the floor and the framed media), the taint of
// a read-back, the wrapped video's properties and clock, the page's own frame counter, its load,
// and the setters the legs push. Every read of the canvas the bar wears goes through the
// inspection's questions to that page, and every read of a page a check made itself through the
// probe web bridge over its view (values handed over as JSON literals, every evaluation bounded
// by the bridge's time-out), and every failure comes back as the read's "no value", never as an
// error.
#pragma once

#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/BarMedia/CanvasCaptureKit.h"
#include "Probes/Seam/BarReadings.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {
class BarController;
namespace platform {
class View;
class WebCanvasView;
} // namespace platform
} // namespace vorlane

namespace vorlane::probes {

// A canvas page the probe questions. Main thread only.
class CanvasPage {
public:
    virtual ~CanvasPage() = default;
    // The JSON text of the expression's value ("null" for null or undefined); none when it
    // threw, could not run or did not answer in time.
    virtual platform::Task<std::optional<std::string>> evaluate(std::string expression) = 0;
    // Calls `functionSource` (a script function expression) with the members of
    // `argumentsJson`, a JSON array, as its arguments, and awaits what it returns; the JSON text
    // of the settled value, none when it threw, rejected or did not settle in time.
    virtual platform::Task<std::optional<std::string>> call(std::string functionSource,
                                                            std::string argumentsJson) = 0;
    virtual bool isLoading() const = 0;
    // The executor the page's waits and the reads' pauses run on.
    virtual platform::Executor& executor() const = 0;
    // The pictures the engine painted of the page so far; none when the page cannot tell (a page
    // with no view behind it, or one whose view is gone).
    virtual std::optional<std::uint64_t> framesPainted() const { return std::nullopt; }
};

// The page of a canvas view, questioned through the probe web bridge.
std::shared_ptr<CanvasPage> bridgedCanvasPage(std::shared_ptr<platform::WebCanvasView> view,
                                              platform::Executor& executor);
// How long a question to a page the bar wears waits for its answer, as the bridge waits.
inline constexpr platform::Duration wornPageAnswerWait = std::chrono::seconds(5);
// A page the bar wore, questioned through the inspection, each question waiting at most
// `answerWait`; null for an empty handle.
std::shared_ptr<CanvasPage> wornCanvasPageOf(inspection::WornCanvasPage page,
                                             platform::Executor& executor,
                                             platform::Duration answerWait = wornPageAnswerWait);
// The page of the canvas the fixture bar's panel wears now, questioned so; null when it wears
// none.
std::shared_ptr<CanvasPage> installedCanvasPage(const BarController& controller,
                                                platform::Executor& executor);

// ---- The scripts, as text ----

// The canvas page's inline frame and the wrapper document's media elements.
inline constexpr std::string_view mediaFrameID = "vorlane-media-frame";
inline constexpr std::string_view wrappedVideoID = "vorlane-wrapped-video";
inline constexpr std::string_view wrappedImageID = "vorlane-wrapped-image";
// The host of the asset URLs the taint leg pushes.
inline constexpr std::string_view taintLegURLPrefix = "vorlane-asset://bar-media-canvas-taint-leg/";

// A page's answer (JSON) read as a finite number; none for anything else.
std::optional<double> pageAnswerNumber(const std::optional<std::string>& answerJson);

// Defines window.__probeFramedSource: the shown, decoded video element of the frame's document,
// else its shown, decoded image, else null (also when the document cannot be read). Answers
// "installed".
std::string framedSourceInstallScript();
// Composites the body's background colour and the framed source (in the frame's box) into a
// canvas of the window's inner size (at least 1 x 1) and answers the nine samples; null without
// a 2D context; throws on a tainted canvas.
std::string pageGridScript();
// Draws the framed source into an 8 x 8 canvas and reads one pixel back: null when it reads,
// "no context" without a 2D context, else the exception's name, ": " and its message.
std::string canvasTaintScript();
// A property name that may stand in script text after a dot.
bool isPlainPropertyName(std::string_view name);
// Answers the property of the framed document's wrapped video, or null without one. A plain
// name is written after a dot; any other text is handed over as a JSON string subscript, so no
// name can ever be read as script.
std::string wrappedVideoPropertyScript(std::string_view name);
inline constexpr std::string_view watchdogReadScript =
    "window.__vorlaneReadWatchdogFrames ? window.__vorlaneReadWatchdogFrames() : -1";

// The page's answer as a grid: an array of arrays of numbers, each taken as its integer value
// (an empty outer array is an empty grid); none for anything else.
std::optional<PageGrid> parsePageGrid(const std::optional<std::string>& answerJson);

// ---- The reads ----

// The JSON text of the wrapped video's property; none when the frame, its document or the video
// is missing (the page answers null), or the evaluation failed.
platform::Task<std::optional<std::string>>
readWrappedVideoProperty(std::string name, std::shared_ptr<CanvasPage> page);
// The wrapped video's current time in seconds; none when missing or not a number.
platform::Task<std::optional<double>> readWrappedVideoCurrentTime(std::shared_ptr<CanvasPage> page);
// Installs the framed source (its failure ignored), then reads the grid; none when the page
// gave no readable grid.
platform::Task<std::optional<PageGrid>> readPageGrid(std::shared_ptr<CanvasPage> page);
// Installs the framed source, then reads the taint; none when the read-back succeeded, the
// evaluation failed or the answer is no text.
platform::Task<std::optional<std::string>> readCanvasTaint(std::shared_ptr<CanvasPage> page);
// window.__vorlaneSetMedia(url, "vorlane-asset://bar-media-canvas-taint-leg/" + component, kind,
// "fill", an opaque black floor), the values as literals; failures ignored, the load not
// awaited.
platform::Task<void> pushTaintLegMedia(std::string pathComponent, std::string kind,
                                       std::shared_ptr<CanvasPage> page);
// Pushes the playback speed (percent), waits 300 ms, reads the current time, waits `window`,
// reads it again: the seconds it advanced; none when either read gives none.
platform::Task<std::optional<double>>
measureVideoAdvance(std::shared_ptr<CanvasPage> page, platform::Duration window, double percent);
// Zeroes the page's frame counter, waits `window`, reads it: the frames the page was given in
// the window; -1 when the second read is missing or no number.
platform::Task<std::int64_t> watchdogFramesInWindow(std::shared_ptr<CanvasPage> page,
                                                    platform::Duration window);
// Polls every 25 ms until the page no longer loads or the time-out has passed; whether it no
// longer loads.
platform::Task<bool> waitForCanvasPageLoad(std::shared_ptr<CanvasPage> page,
                                           platform::Duration timeout);

// ---- Waiting on the grid ----

inline constexpr platform::Duration gridWaitWindow = std::chrono::seconds(3);
inline constexpr platform::Duration gridReadPause = std::chrono::milliseconds(400);

// Reads every 400 ms for 3 s: true at the first readable grid that differs from the baseline
// (none never differs); false when none did.
platform::Task<bool> waitForPageGridChange(std::optional<PageGrid> baseline,
                                           std::shared_ptr<CanvasPage> page);

// What a window of grid reads showed of a page meant to stand still.
enum class GridStillness {
    // Every read was readable and equal to the baseline.
    heldStill,
    // A readable grid differed.
    changed,
    // No difference seen, but some read (or the baseline) gave no grid: nothing was measured.
    unreadable,
};
inline constexpr std::string_view unreadableGridReason =
    "the canvas page gave no readable grid to compare against";

// Reads every 400 ms for 3 s: changed at the first readable grid that differs, heldStill when
// every read was readable and equal, unreadable otherwise. A read that gives no grid never
// counts as holding still.
platform::Task<GridStillness> pageGridHoldsStill(std::optional<PageGrid> baseline,
                                                 std::shared_ptr<CanvasPage> page);

// Pauses 400 ms and reads, until `timeout` has passed: true once both the baseline and a read
// exist and differ.
platform::Task<bool> pollPageGridChange(std::optional<PageGrid> baseline,
                                        std::shared_ptr<CanvasPage> page,
                                        platform::Duration timeout);

// Whether the nine samples hold at least two distinct ones.
bool pageGridVaries(const PageGrid& grid);
// Reads at once and then every 400 ms for 20 s: true at the first readable grid that varies.
platform::Task<bool> awaitCanvasReadbackVaries(std::shared_ptr<CanvasPage> page);

} // namespace vorlane::probes
