// Panel readings off a real screen, and page reads held to the panel showing.
#include "Probes/BarMedia/OnscreenPanelCapture.h"

#include "Platform/Desktop/PanelWindowSystem.h"
#include "Platform/Desktop/ScreenCapture.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/Screens.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/StagedSteps.h"

#include <cmath>
#include <utility>
#include <variant>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

// Runs `reading` while the panel shows: none without the allowance or when the panel never
// showed within the deadline; a reading during which the panel stopped showing is taken again
// at once.
template <typename T>
platform::Task<std::optional<T>> readWhileShowing(PanelOnScreen panel,
                                                  std::function<platform::Task<T>()> reading) {
    if (!panel.allowsOnscreen) {
        co_return std::nullopt;
    }
    auto& executor = *panel.executor;
    const auto deadline = executor.now() + onscreenDeadline;
    bool showed = false;
    for (bool first = true;; first = false) {
        if (!first && executor.now() >= deadline) {
            if (!showed) {
                notePanelStayedCovered(panel);
            }
            co_return std::nullopt;
        }
        if (lookAtPanel(panel)) {
            showed = true;
            T value = co_await reading();
            if (panel.shows()) {
                co_return value;
            }
            continue;
        }
        if (panelKnownCovered(panel)) {
            co_return std::nullopt;
        }
        co_await probePause(executor, onscreenPause);
    }
}

platform::Task<ScreenStripOutcome>
captureControllerStrip(std::weak_ptr<BarController> weak,
                       std::shared_ptr<platform::ScreenCapture> capture,
                       std::shared_ptr<const platform::Screens> screens) {
    const auto controller = weak.lock();
    if (!controller || !inspection::panelContentBounds(*controller)) {
        co_return ScreenStripAbsence::offScreen;
    }
    // The panel draws its latest state before it is read.
    staging::displayPanel(*controller);
    const auto strip = panelStripRect(*controller);
    if (!strip) {
        co_return ScreenStripAbsence::offScreen;
    }
    std::optional<platform::Screen> screen = screens->screenOf(*strip);
    if (!screen) {
        screen = screens->main();
    }
    if (!screen) {
        const auto all = screens->screens();
        if (!all.empty()) {
            screen = all.front();
        }
    }
    if (!screen) {
        co_return ScreenStripAbsence::noMatchingDisplay;
    }
    const platform::Screen onScreen = *screen;
    const StripScreen stripScreen = co_await stripScreenFor(capture, onScreen);
    const platform::Rect rect = *strip;
    const std::optional<std::string> nobody;
    const std::vector<std::int64_t> noWindows;
    co_return co_await screen_strip::capture(capture, rect, stripScreen, nobody, noWindows);
}

} // namespace

bool lookAtPanel(const PanelOnScreen& panel) {
    if (panel.bringFront) {
        panel.bringFront();
    }
    const bool shows = panel.shows && panel.shows();
    if (shows && panel.cover) {
        // The cover went; a later absence may be a passing one and gets its whole deadline.
        panel.cover->stayedCoveredThroughADeadline = false;
    }
    return shows;
}

bool panelKnownCovered(const PanelOnScreen& panel) {
    return panel.cover && panel.cover->stayedCoveredThroughADeadline;
}

void notePanelStayedCovered(const PanelOnScreen& panel) {
    if (panel.cover) {
        panel.cover->stayedCoveredThroughADeadline = true;
    }
}

// The capture's picture as the kit's bitmap words, for its PNG.
platform::Bitmap captureBitmap(const platform::CapturedImage& image) {
    auto bitmap = platform::Bitmap::blank(image.width, image.height, 1.0);
    const std::size_t count = std::size_t(image.width) * std::size_t(image.height);
    for (std::size_t index = 0; index < count && index * 4 + 3 < image.rgba.size(); ++index) {
        const auto* rgba = &image.rgba[index * 4];
        bitmap.pixels[index] = (std::uint32_t(rgba[3]) << 24) | (std::uint32_t(rgba[0]) << 16) |
                               (std::uint32_t(rgba[1]) << 8) | std::uint32_t(rgba[2]);
    }
    return bitmap;
}

platform::Task<StripScreen> stripScreenFor(std::shared_ptr<platform::ScreenCapture> capture,
                                           platform::Screen screen) {
    StripScreen strip{screen.frame, screen.backingScale, std::nullopt};
    if (!capture || screen_strip::isSuppressed()) {
        co_return strip;
    }
    const auto displays = co_await capture->displays();
    if (!displays) {
        co_return strip;
    }
    // Screen capture numbers displays by its own count; the one of the screen's pixel size.
    for (const auto& display : *displays) {
        if (display.width == int(std::lround(screen.frame.width() * screen.backingScale)) &&
            display.height == int(std::lround(screen.frame.height() * screen.backingScale))) {
            strip.displayNumber = display.number;
            break;
        }
    }
    co_return strip;
}

platform::Task<bool> canCaptureWith(std::shared_ptr<platform::ScreenCapture> capture) {
    if (!capture) {
        co_return false;
    }
    co_return co_await screen_strip::canCapture(capture);
}

std::string_view gateRefusalReason(bool allowsOnscreen) {
    return allowsOnscreen ? coveredPanelReason : noCompositorReason;
}

PanelOnScreen panelOnScreen(std::shared_ptr<BarController> controller, const ProbeRun& run) {
    return panelOnScreen(std::move(controller), *run.executor, probeAllowsOnscreen(run.launch),
                         run.desktop.screenCapture);
}

PanelOnScreen panelOnScreen(std::shared_ptr<BarController> controller, platform::Executor& executor,
                            bool allowsOnscreen,
                            std::shared_ptr<platform::ScreenCapture> screenCapture) {
    PanelOnScreen panel;
    panel.executor = &executor;
    panel.allowsOnscreen = allowsOnscreen;
    const std::shared_ptr<const platform::Screens> screens =
        std::make_shared<platform::QtScreens>();
    const std::weak_ptr<BarController> weak = controller;
    const bool allows = panel.allowsOnscreen;
    panel.bringFront = [weak, allows, screens] {
        if (const auto bar = weak.lock()) {
            bringPanelFrontForProbe(*bar, allows, *screens);
        }
    };
    panel.shows = [weak] {
        const auto bar = weak.lock();
        return bar && panelStandsOnScreen(*bar);
    };
    platform::Executor* pageExecutor = &executor;
    panel.installedPage = [weak, pageExecutor]() -> std::shared_ptr<CanvasPage> {
        const auto bar = weak.lock();
        return bar ? installedCanvasPage(*bar, *pageExecutor) : nullptr;
    };
    const auto capture = std::move(screenCapture);
    panel.captureStrip = [weak, capture, screens] {
        return captureControllerStrip(weak, capture, screens);
    };
    panel.canCapture = [capture] { return canCaptureWith(capture); };
    return panel;
}

void bringPanelFrontForProbe(BarController& controller, bool allowsOnscreen,
                             const platform::Screens& screens) {
    const auto frame = inspection::panelWindowFrame(controller);
    if (!frame) {
        return;
    }
    if (allowsOnscreen || !rectIntersectsAnyScreen(*frame, screens)) {
        driving::raisePanel(controller);
    }
}

bool panelStandsOnScreen(const BarController& controller) {
    const auto windowNumber = inspection::panelWindowNumber(controller);
    if (!windowNumber || !inspection::panelWindowVisible(controller)) {
        return false;
    }
    const auto system = platform::panelWindowSystem();
    if (!system) {
        // Nothing can vouch that the panel is uncovered (no window system, offscreen).
        return false;
    }
    return system->standsUncovered(*windowNumber).value_or(false);
}

std::optional<platform::Rect> panelStripRect(const BarController& controller) {
    return inspection::panelContentScreenFrame(controller);
}

std::string absenceText(ScreenStripAbsence absence) {
    switch (absence) {
    case ScreenStripAbsence::suppressed:
        return "absent: suppressed";
    case ScreenStripAbsence::noDisplays:
        return "absent: noDisplays";
    case ScreenStripAbsence::noMatchingDisplay:
        return "absent: noMatchingDisplay";
    case ScreenStripAbsence::offScreen:
        return "absent: offScreen";
    case ScreenStripAbsence::captureFailed:
        return "absent: captureFailed";
    case ScreenStripAbsence::redrawFailed:
        return "absent: redrawFailed";
    }
    return "absent: captureFailed";
}

std::string panelEvidenceFileName(std::string_view captureName) {
    return "bar-media-canvas-" + std::string(captureName) + ".png";
}

PanelGrid samplePanelGrid(const platform::CapturedImage& image) {
    PanelGrid grid;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // floor(w * (c + 0.5) / 3) in whole numbers: (w * (2c + 1)) / 6.
            const std::int64_t x = std::int64_t(image.width) * (2 * column + 1) / 6;
            const std::int64_t y = std::int64_t(image.height) * (2 * row + 1) / 6;
            grid.push_back(bitmapColorAt(image, x, y));
        }
    }
    return grid;
}

platform::Task<bool> waitForPanelOnScreen(PanelOnScreen panel) {
    if (!panel.allowsOnscreen) {
        co_return false;
    }
    auto& executor = *panel.executor;
    const auto deadline = executor.now() + onscreenDeadline;
    for (;;) {
        if (lookAtPanel(panel)) {
            co_return true;
        }
        if (panelKnownCovered(panel)) {
            co_return false;
        }
        co_await probePause(executor, onscreenPause);
        if (executor.now() >= deadline) {
            notePanelStayedCovered(panel);
            co_return false;
        }
    }
}

platform::Task<bool> panelCompositesFrames(PanelOnScreen panel, std::shared_ptr<CanvasPage> page) {
    if (!panel.allowsOnscreen || !page) {
        co_return false;
    }
    auto& executor = *panel.executor;
    const auto deadline = executor.now() + onscreenDeadline;
    // A panel that showed but was given no frames is no cover: a later wait gets its deadline.
    bool showed = false;
    for (;;) {
        if (lookAtPanel(panel)) {
            showed = true;
            const auto frames = co_await watchdogFramesInWindow(page, compositingWindow);
            if (frames >= 1) {
                co_return true;
            }
            // A still page asks for no animation frames, yet the engine painted it: a picture
            // the panel was given is as good a sign as a frame the page was driven through.
            const auto painted = page->framesPainted();
            if (painted && *painted >= 1 && lookAtPanel(panel)) {
                co_return true;
            }
        } else if (panelKnownCovered(panel)) {
            co_return false;
        } else {
            // Not a busy loop: each look orders the panel front and draws it.
            co_await probePause(executor, onscreenPause);
        }
        if (executor.now() >= deadline) {
            if (!showed) {
                notePanelStayedCovered(panel);
            }
            co_return false;
        }
    }
}

platform::Task<ScreenStripOutcome> capturePanelStrip(PanelOnScreen panel, std::string captureName,
                                                     std::optional<std::filesystem::path> folder) {
    auto outcome = co_await panel.captureStrip();
    if (folder) {
        if (const auto* image = std::get_if<platform::CapturedImage>(&outcome)) {
            if (const auto png = platform::pngBytes(captureBitmap(*image))) {
                (void)writeProbeEvidence(*folder, panelEvidenceFileName(captureName), *png);
            }
        }
    }
    co_return outcome;
}

platform::Task<PanelCaptureOutcome>
capturePanelSteadily(PanelOnScreen panel, std::string captureName,
                     std::optional<std::filesystem::path> folder, bool requireTwoEqualReads) {
    const auto page = panel.installedPage ? panel.installedPage() : nullptr;
    bool gate = false;
    if (page) {
        gate = co_await panelCompositesFrames(panel, page);
    } else {
        gate = co_await waitForPanelOnScreen(panel);
    }
    if (!gate) {
        co_return PanelCaptureOutcome::unmeasured(
            std::string(gateRefusalReason(panel.allowsOnscreen)));
    }
    auto& executor = *panel.executor;
    const auto deadline = executor.now() + onscreenDeadline;
    std::optional<PanelGrid> previous;
    for (;;) {
        if (lookAtPanel(panel)) {
            auto outcome = co_await capturePanelStrip(panel, captureName, folder);
            if (const auto* absence = std::get_if<ScreenStripAbsence>(&outcome)) {
                const std::string text = absenceText(*absence);
                if (!panel.allowsOnscreen) {
                    co_return PanelCaptureOutcome::unmeasured(text);
                }
                const bool possible = co_await panel.canCapture();
                co_return possible ? PanelCaptureOutcome::failed(text)
                                   : PanelCaptureOutcome::unmeasured(text);
            }
            auto& image = std::get<platform::CapturedImage>(outcome);
            if (!panel.shows()) {
                previous.reset();
            } else if (!requireTwoEqualReads) {
                co_return PanelCaptureOutcome::captured(std::move(image));
            } else {
                auto grid = samplePanelGrid(image);
                if (previous && optionalColorArrayEqual(*previous, grid)) {
                    co_return PanelCaptureOutcome::captured(std::move(image));
                }
                previous = std::move(grid);
            }
        } else {
            co_await probePause(executor, onscreenPause);
            previous.reset();
        }
        if (executor.now() >= deadline) {
            co_return PanelCaptureOutcome::unmeasured(std::string(neverSteadyReason));
        }
    }
}

platform::Task<std::optional<std::int64_t>> watchdogFramesOnScreen(PanelOnScreen panel,
                                                                   std::shared_ptr<CanvasPage> page,
                                                                   platform::Duration window) {
    std::function<platform::Task<std::int64_t>()> reading = [page, window] {
        return watchdogFramesInWindow(page, window);
    };
    co_return co_await readWhileShowing(std::move(panel), std::move(reading));
}

namespace {

platform::Task<bool> paintsAgainstBaseline(std::shared_ptr<CanvasPage> page) {
    auto baseline = co_await readPageGrid(page);
    co_return co_await pollPageGridChange(std::move(baseline), page, onscreenDeadline);
}

} // namespace

platform::Task<std::optional<bool>> canvasPaintsOnScreen(PanelOnScreen panel,
                                                         std::shared_ptr<CanvasPage> page) {
    std::function<platform::Task<bool>()> reading = [page] { return paintsAgainstBaseline(page); };
    co_return co_await readWhileShowing(std::move(panel), std::move(reading));
}

platform::Task<std::optional<GridStillness>>
pageGridHoldsStillOnScreen(PanelOnScreen panel, std::optional<PageGrid> baseline,
                           std::shared_ptr<CanvasPage> page) {
    std::function<platform::Task<GridStillness>()> reading = [baseline, page] {
        return pageGridHoldsStill(baseline, page);
    };
    co_return co_await readWhileShowing(std::move(panel), std::move(reading));
}

platform::Task<std::optional<bool>> pageGridChangesOnScreen(PanelOnScreen panel,
                                                            std::optional<PageGrid> baseline,
                                                            std::shared_ptr<CanvasPage> page) {
    std::function<platform::Task<bool>()> reading = [baseline, page] {
        return waitForPageGridChange(baseline, page);
    };
    co_return co_await readWhileShowing(std::move(panel), std::move(reading));
}

namespace {

// Nothing when the panel is given frames and `reading` then answers true; else why not: the
// gate's refusal, or `unanswered` when the reading never answered true.
platform::Task<std::optional<std::string>>
unmeasuredUnless(PanelOnScreen panel, std::shared_ptr<CanvasPage> framesPage,
                 std::function<platform::Task<std::optional<bool>>()> reading,
                 std::string_view unanswered) {
    const bool composites = co_await panelCompositesFrames(panel, framesPage);
    if (!composites) {
        co_return std::string(gateRefusalReason(panel.allowsOnscreen));
    }
    const auto answer = co_await reading();
    if (answer == std::optional<bool>(true)) {
        co_return std::nullopt;
    }
    co_return std::string(unanswered);
}

} // namespace

platform::Task<std::optional<std::string>>
canvasReadingUnmeasuredReason(PanelOnScreen panel, std::shared_ptr<CanvasPage> page) {
    std::function<platform::Task<std::optional<bool>>()> reading = [panel, page] {
        return canvasPaintsOnScreen(panel, page);
    };
    return unmeasuredUnless(panel, page, std::move(reading), noNewFrameReason);
}

platform::Task<std::optional<bool>>
awaitOnscreenCanvasReadbackVaries(PanelOnScreen panel, std::shared_ptr<CanvasPage> page) {
    std::function<platform::Task<bool>()> reading = [page] {
        return awaitCanvasReadbackVaries(page);
    };
    co_return co_await readWhileShowing(std::move(panel), std::move(reading));
}

platform::Task<std::optional<std::string>>
unmeasuredCanvasReadingReason(PanelOnScreen panel, std::shared_ptr<CanvasPage> framesPage,
                              std::shared_ptr<CanvasPage> readbackPage) {
    std::function<platform::Task<std::optional<bool>>()> reading = [panel, readbackPage] {
        return awaitOnscreenCanvasReadbackVaries(panel, readbackPage);
    };
    return unmeasuredUnless(panel, std::move(framesPage), std::move(reading), noPictureReason);
}

platform::Task<std::optional<bool>>
awaitOnscreenCanvasReadbackChange(PanelOnScreen panel, PageGrid readback,
                                  std::shared_ptr<CanvasPage> page) {
    std::function<platform::Task<bool>()> reading = [readback, page] {
        return waitForPageGridChange(readback, page);
    };
    co_return co_await readWhileShowing(std::move(panel), std::move(reading));
}

} // namespace vorlane::probes
