// What the video and taint legs of the canvas capture probe do to the fixture bar and read from a
// canvas page, behind one interface: the leg's own canvas over a scratch store, the real pick
// path and the materials settings, the page's reads and setters, and the readings that need the
// real screen. The program's bench drives the bar and the web engine; tests hand the legs one of
// their own, so every step and criterion of a leg runs on virtual time.
#pragma once

#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/BarMedia/CanvasCaptureKit.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/BarMedia/OnscreenPanelCapture.h"
#include "Vorlane/Background/MediaPick.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

// Main thread only. Every operation absorbs its failures into its answer.
class CanvasLegBench {
public:
    virtual ~CanvasLegBench() = default;

    virtual platform::Executor& executor() = 0;
    // Whether the launch lets the probe drive a real display.
    virtual bool allowsOnscreen() const = 0;
    // Prints "PROBE <name>: unmeasured (<reason>)" at once.
    virtual void printUnmeasured(std::string_view name, std::string_view reason) = 0;

    // ---- Scratch files ----

    // A new private folder "<prefix>XXXXXX" in the temporary folder; when none can be made the
    // probe refuses (status 2) and the answer is empty.
    virtual std::filesystem::path makeScratchFolder(std::string prefix) = 0;
    // Writes the bytes to the file, a failure ignored.
    virtual void writeFile(const std::filesystem::path& file,
                           const std::vector<std::uint8_t>& bytes) = 0;
    // The whole file; none when it cannot be read.
    virtual std::optional<std::vector<std::uint8_t>>
    readFile(const std::filesystem::path& file) = 0;
    // Removes the folder and what it holds, errors ignored.
    virtual void removeScratchFolder(const std::filesystem::path& folder) = 0;

    // ---- A canvas of the leg's own ----

    // Stores the bytes in an asset store opened on the folder itself; the hash, none when the
    // store refused them.
    virtual platform::Task<std::optional<std::string>>
    storeInScratch(std::filesystem::path folder, std::vector<std::uint8_t> bytes) = 0;
    // Builds a canvas web view over the folder's store that serves only `permitted`, remembers
    // the panel's installed background surface, installs the canvas in its place, and loads the
    // media canvas page at `baseURL`. The reads and setters below go to that page from now on.
    virtual void installOwnCanvas(std::filesystem::path folder, std::set<std::string> permitted,
                                  std::string baseURL) = 0;
    // Installs the remembered surface again (none clears the panel's) and lets the canvas go.
    virtual void restoreSurface() = 0;

    // ---- The bar's real pick path ----

    virtual platform::Task<BarMediaPickOutcome> adoptPickedMedia(std::string path) = 0;
    // Waits up to the time-out for the canvas the last adopted pick installs on the panel (the
    // bar installs it once the file is measured, a moment after the pick lands): one other than
    // the canvas worn before the pick, unless the pick kept the media already pinned. Takes it
    // as the page the reads go to; false when none came.
    virtual platform::Task<bool> awaitPickedCanvas(platform::Duration timeout) = 0;
    // Writes the text under the key of the materials settings through the settings writer and
    // applies it to the running bar.
    virtual platform::Task<void> writeMaterialsSetting(std::string key, std::string text) = 0;

    // ---- The page: reads and setters ----

    // Whether the page no longer loads by the time-out.
    virtual platform::Task<bool> waitForPageLoad(platform::Duration timeout) = 0;
    // The JSON text of the wrapped video's property; none when there is no video or the read
    // failed.
    virtual platform::Task<std::optional<std::string>> videoProperty(std::string name) = 0;
    virtual platform::Task<std::optional<double>> videoCurrentTime() = 0;
    // Pushes the speed, settles 300 ms and answers how far the video's clock moved over the
    // window; none when a read of it gave none.
    virtual platform::Task<std::optional<double>> measureVideoAdvance(platform::Duration window,
                                                                      double percent) = 0;
    virtual platform::Task<std::optional<PageGrid>> readGrid() = 0;
    // None when the page read its canvas back with the framed source drawn in it (or had no
    // source, or the read failed); else the exception's text, or "no context".
    virtual platform::Task<std::optional<std::string>> readTaint() = 0;
    // Whether the framed document shows, decoded, media of the kind ("video": a video with a
    // width; "image": an image with a natural width).
    virtual platform::Task<bool> framedSourceIsShown(std::string kind) = 0;
    // "<currentSrc> <width>x<height> t=<currentTime>" of the wrapped video, "no element"
    // without one; none when the read failed.
    virtual platform::Task<std::optional<std::string>> videoElementDescription() = 0;
    // window.__vorlaneSetMedia(url, kind, fill) over an opaque black floor; failures ignored.
    virtual platform::Task<void> pushMedia(std::string url, std::string kind, std::string fill) = 0;
    virtual platform::Task<void> setPlaybackSpeed(double percent) = 0;
    virtual platform::Task<void> setConcealed(bool concealed) = 0;

    // ---- Readings off a real screen ----

    // The panel captured steadily (two equal reads running), its evidence written into the
    // folder under the name when one is given.
    virtual platform::Task<PanelCaptureOutcome>
    capturePanel(std::string name, std::optional<std::filesystem::path> evidence) = 0;
    // Whether the panel, brought on screen, is given compositor frames; false at once when
    // on-screen driving is off.
    virtual platform::Task<bool> panelCompositesFrames() = 0;
    // The page's own frame count over the window while the panel is on screen (-1 for an
    // unreadable counter); none when it never stood on screen.
    virtual platform::Task<std::optional<std::int64_t>>
    watchdogFramesOnScreen(platform::Duration window) = 0;
    // Why a canvas reading off a real screen cannot be measured; none when it can.
    virtual platform::Task<std::optional<std::string>> canvasReadingUnmeasuredReason() = 0;
    // Why a reading of the canvas's picture cannot be compared; none when it can.
    virtual platform::Task<std::optional<std::string>> canvasPictureUnmeasuredReason() = 0;
    // What a window of reads showed of the page held still; none when the panel never stood on
    // screen.
    virtual platform::Task<std::optional<GridStillness>>
    pageGridHoldsStillOnScreen(PageGrid baseline) = 0;
    // Whether a readable grid differed within the window; none when the panel never stood on
    // screen.
    virtual platform::Task<std::optional<bool>> pageGridChangesOnScreen(PageGrid baseline) = 0;
};

// The program's bench over the fixture bar and its panel as the run reads it on screen.
std::shared_ptr<CanvasLegBench> makeBarCanvasLegBench(std::shared_ptr<BarController> controller,
                                                      PanelOnScreen panel);

} // namespace vorlane::probes
