// The no-surface visual parity probe: the capture of the no-surface bar, its PNG and what it
// shows of a surface.
#include "Probes/Panel/NoSurfaceVisualParityProbe.h"

#include "Engine/Configuration/BarMaterial.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/BarMedia/OnscreenPanelCapture.h"
#include "Probes/Kit/PanelPixelMeasures.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Panel/PanelProbeFixture.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"

#include <chrono>
#include <filesystem>
#include <limits>

namespace vorlane::probes {

namespace fs = std::filesystem;

namespace NoSurfaceVisualParityProbe {

// The optional is tested before it is read, so a missing count gives false. The comparison is
// exact: 1199 translucent of 1200 outside pixels fails, and the test for more than zero keeps a
// picture with 0 of 0 from passing.
bool noSurfaceDrawn(const SurfaceReading& reading) {
    return !reading.fillInstalled && reading.outsidePixels > 0 && reading.translucentOutside &&
           *reading.translucentOutside == reading.outsidePixels;
}

// The verdict is worked out again from the same reading that supplies the counts, so the text
// cannot disagree with them. A reading of 9000 pixels, all translucent, ends in
// "translucentOutside=9000/9000".
std::string detail(int width, int height, const std::string& path, const SurfaceReading& reading) {
    return "wrote " + std::to_string(width) + "x" + std::to_string(height) + " to " + path +
           " noSurfaceDrawn=" + truthText(noSurfaceDrawn(reading)) +
           " fillInstalled=" + truthText(reading.fillInstalled) + " translucentOutside=" +
           (reading.translucentOutside ? std::to_string(*reading.translucentOutside) : "none") +
           "/" + std::to_string(reading.outsidePixels);
}

} // namespace NoSurfaceVisualParityProbe

namespace {

using namespace std::chrono_literals;

constexpr std::string_view parityScratchName = "nosurface-visual-parity";
// The window server composes the window after the apply's drawing reaches it.
constexpr platform::Duration parityCaptureSettle = 350ms;

// The captured pixels outside the item frames (the window's coordinates, one pixel a point), as
// one row the measures read.
PixelRep outsidePixels(const platform::CapturedImage& image,
                       const std::vector<platform::Rect>& itemFrames) {
    // The kept pixels lose their positions: they are packed into one row whose width is their
    // number. That is enough for counting, and it lets the caller use pixelsWide as the count of
    // outside pixels.
    PixelRep outside;
    outside.pixelsHigh = 1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // A pixel is judged by its centre against half-open frames, so frames that touch never
            // both claim it. A frame starting at x 10 with width 30 takes pixels 10 to 39 (centres
            // 10.5 to 39.5) and leaves pixel 40 outside.
            const platform::Point centre{x + 0.5, y + 0.5};
            bool inItem = false;
            for (const auto& frame : itemFrames) {
                inItem =
                    inItem ||
                    (centre.x >= frame.origin.x && centre.x < frame.origin.x + frame.size.width &&
                     centre.y >= frame.origin.y && centre.y < frame.origin.y + frame.size.height);
            }
            if (inItem) {
                continue;
            }
            // Four bytes a pixel, with rows following each other without padding. In an image 100
            // wide, pixel (3, 2) starts at byte (2 * 100 + 3) * 4 = 812. The widening comes before
            // the multiplication so that a large image does not overflow int.
            const auto at = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
            outside.data.insert(outside.data.end(), image.rgba.begin() + std::ptrdiff_t(at),
                                image.rgba.begin() + std::ptrdiff_t(at + 4));
            ++outside.pixelsWide;
        }
    }
    outside.bytesPerRow = outside.pixelsWide * 4;
    return outside;
}

// The parameter is taken by value so that the coroutine's frame owns it across the two
// suspensions, the pause and the capture. Every path closes the report before it returns, with a
// verdict line or as unmeasured.
platform::Task<void> driveNoSurfaceParity(ProbeRun probe) {
    using namespace NoSurfaceVisualParityProbe;
    platform::assertMainThread("NoSurfaceVisualParityProbe.run");
    ProbeReport report(probe.output);
    const std::string tag(noSurfaceVisualParityTag);

    // Where the picture goes: the absolute file the variable names, else a private folder.
    fs::path imagePath;
    // A variable that is set but empty or relative ends the run as unmeasured. The private folder
    // is used only when the variable is absent.
    if (const auto named = probe.launch.variable(noSurfaceVisualParityPathVariable)) {
        if (named->empty() || !fs::path(*named).is_absolute()) {
            report.finishUnmeasured(tag, std::string(noSurfaceVisualParityPathVariable) +
                                             " must name an absolute file path");
            co_return;
        }
        imagePath = *named;
    } else {
        const auto folder = probeEvidenceFolder(probe.launch, noSurfaceVisualParityPathVariable,
                                                "vorlane-probe-nosurface-visual-parity-");
        if (!folder.folder) {
            report.finishUnmeasured(tag, folder.missingReason());
            co_return;
        }
        imagePath = *folder.folder / noSurfaceVisualParityFileName;
    }

    const auto source = readPanelFixtureSource();
    if (source.unreadable) {
        report.endWith(unreadableFixtureLine(tag), 1);
        co_return;
    }
    const auto fixture = startPanelFixtureBar(parityScratchName, source);
    const auto bar = fixture.bar;
    // Tested ahead of the null bar, so that a missing scratch folder is reported as unmeasured and
    // not as a FAIL of the bar.
    if (fixture.refused) {
        report.finishUnmeasured(tag, "no private scratch folder could be made");
        co_return;
    }
    // Later exits go through here, which stops the bar before the closing line is reported. The
    // lambda holds its own copy of the bar pointer, and its reference to the report is good for as
    // long as the coroutine's frame.
    const auto finish = [&report, bar](const std::string& line, int status) {
        stopPanelFixtureBar(bar);
        report.endWith(line, status);
    };
    if (!bar) {
        finish("FAIL " + tag + " the fixture bar could not be built", 1);
        co_return;
    }

    // The color given is opaque, so a surface that painted with it would leave opaque pixels
    // outside the items and the counts would differ. The pin has to come before the apply that
    // puts it on the bar.
    driving::pinMaterial(*bar, BarMaterial::material(std::string(BundledMaterialKey::noSurface),
                                                     CodableColor{0.2, 0.2, 0.2, 1.0}));
    driving::applyBarMaterial(*bar);
    const auto number = inspection::panelWindowNumber(*bar);
    co_await probePause(*probe.executor, parityCaptureSettle);

    // The capture names the window by a 32-bit window server number; a panel without one has
    // nothing the window server composes.
    std::optional<platform::CapturedImage> image;
    const auto capture = probe.desktop.capture;
    // The range is checked before the cast because the narrowing would wrap: 4294967297 would
    // become 1 and name another window. When a test fails the image stays empty and the next check
    // reports it.
    if (capture && number && *number > 0 && *number <= std::numeric_limits<std::uint32_t>::max()) {
        image = co_await capture->captureImage(static_cast<std::uint32_t>(*number),
                                               platform::CaptureVariant{false, true});
    }
    if (!image || image->width < 1 || image->height < 1) {
        finish("FAIL " + tag + " capture returned no image", 1);
        co_return;
    }
    report.precondition("the-panel-window-is-captured",
                        std::to_string(image->width) + "x" + std::to_string(image->height));
    const auto png = platform::pngBytes(captureBitmap(*image));
    if (!png) {
        finish("FAIL " + tag + " PNG encode failed", 1);
        co_return;
    }

    SurfaceReading reading;
    const auto fill = inspection::installedSurfaceFill(*bar);
    // The fill is an optional within an optional, and only when both hold a value does it count as
    // installed.
    reading.fillInstalled = fill && fill->has_value();
    std::vector<platform::Rect> itemFrames;
    for (const auto& view : inspection::itemViews(*bar)) {
        // A hidden view, or one whose frame has no place in the window, excludes nothing, so the
        // pixels there count as outside and must be translucent too.
        if (const auto inWindow = inspection::contentRectInWindow(*bar, view.frame);
            inWindow && !view.hidden) {
            itemFrames.push_back(*inWindow);
        }
    }
    const auto outside = outsidePixels(*image, itemFrames);
    reading.outsidePixels = outside.pixelsWide;
    // With no pixel outside the items the count is a known 0, printed as "0/0" and not "none/0".
    // The reading still fails, since noSurfaceDrawn asks for at least one pixel.
    reading.translucentOutside =
        outside.pixelsWide > 0 ? translucentPixelCount(outside) : std::optional<std::int64_t>(0);

    // The picture is written before the verdict is reported, so a failing bar leaves its evidence
    // as well.
    const auto written =
        writeProbeEvidence(imagePath.parent_path(), imagePath.filename().string(), *png);
    if (!written) {
        finish("FAIL " + tag + " PNG write failed at " + imagePath.string(), 1);
        co_return;
    }
    report.fact("EVIDENCE " + written->string());
    const bool drawnNothing = noSurfaceDrawn(reading);
    const auto text = detail(image->width, image->height, imagePath.string(), reading);
    // The pixel half of noSurfaceDrawn, without the fill. Reported beside fillInstalled, it shows
    // which half of the criterion failed.
    const bool seeThrough = reading.outsidePixels > 0 && reading.translucentOutside &&
                            *reading.translucentOutside == reading.outsidePixels;
    report.criterion("the-no-surface-bar-draws-no-surface", drawnNothing,
                     "noSurfaceDrawn=" + truthText(drawnNothing) +
                         " fillInstalled=" + truthText(reading.fillInstalled) +
                         " seeThroughOutside=" + truthText(seeThrough));
    finish((drawnNothing ? "OK " : "FAIL ") + tag + " " + text, drawnNothing ? 0 : 1);
}

} // namespace

// The detached task is not awaited, so the outcome is found in the task's report and not in
// anything this call returns.
void runNoSurfaceVisualParityProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveNoSurfaceParity, run).detach();
}

} // namespace vorlane::probes
