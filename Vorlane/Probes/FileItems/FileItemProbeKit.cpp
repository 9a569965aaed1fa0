/*
 * Stages the bar that the file item probes drag over, checks that its items were drawn, and writes
 * the probes' shared report lines and pictures. The window list made for a probe number is used
 * twice: to build the bar's window and space services, and then to look for an item view with each
 * window's token. Drawn items and the fallback picture both come from the bar's render, reached
 * through the controller's probe access, so a bar without one has no items to find and no picture
 * of its own. Pictures are evidence: when one cannot be taken, the report simply gets no line for
 * it.
 */
#include "Vorlane/Probes/FileItems/FileItemProbeKit.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/PngEncoding.h"
#include "Vorlane/Controller/BarControllerProbeAccess.h"
#include "Vorlane/Probes/Kit/DragProbeServices.h"
#include "Vorlane/Probes/Kit/PanelPixelCapture.h"
#include "Vorlane/Probes/Kit/ProbeBarReadings.h"
#include "Vorlane/Probes/ProbeEvidence.h"
#include "Vorlane/Render/RenderCoordinator.h"

#include <cmath>
#include <utility>

namespace vorlane::probes {

std::vector<WindowInfo> fileItemFixtureWindows(int probeNumber, int count) {
    const std::string owner = "app.vorlane.probe." + std::to_string(probeNumber) + ".";
    std::vector<WindowInfo> windows{makeDragProbeWindow("a", "App A", owner + "a")};
    // Only a count of exactly 2 adds the second window; any other count gives the first one alone.
    // For probe 7 the owners are app.vorlane.probe.7.a and app.vorlane.probe.7.b.
    if (count == 2) {
        windows.push_back(makeDragProbeWindow("b", "App B", owner + "b"));
    }
    return windows;
}

platform::Task<std::shared_ptr<BarController>>
makeFileItemFixtureBar(std::vector<WindowInfo> windows, ProbeBarStage stage) {
    // The window service must be built first, because the next line moves the list away.
    auto windowService = probeWindowsOf(windows);
    auto spaces = probeSpaceOf("probe.space", std::move(windows));
    co_return co_await makeProbeBarController(std::move(windowService), std::move(spaces), false,
                                              std::move(stage));
}

std::optional<std::string> missingFixtureItemView(const BarController& bar,
                                                  const std::vector<WindowInfo>& windows) {
    const auto render = BarControllerProbeAccess::programRender(bar);
    for (const auto& window : windows) {
        // Without a render nothing counts as drawn, so the first window's token is answered. Only
        // the first missing token is reported, and an empty window list has none missing.
        bool drawn = false;
        if (render) {
            for (const auto& view : render->itemViews()) {
                drawn = drawn || view->identity().token == window.identity.token;
            }
        }
        if (!drawn) {
            return window.identity.token;
        }
    }
    return std::nullopt;
}

void printDisplayAsleepPreflight(ProbeReport& report, bool asleep) {
    report.fact(std::string("PROBE display-asleep: ") + (asleep ? "true" : "false"));
}

void printDisplayAsleepPreflight(ProbeReport& report) {
    printDisplayAsleepPreflight(report, allDisplaysAsleep());
}

void writeProbeEvidenceImage(ProbeReport& report, const BarController* bar,
                             const std::filesystem::path& folder, std::string_view name,
                             std::shared_ptr<platform::View> view, bool withSize) {
    platform::assertMainThread("writeProbeEvidenceImage");
    // A view handed in wins; the bar's content container is used only when there is none.
    if (!view && bar) {
        if (const auto render = BarControllerProbeAccess::programRender(*bar)) {
            view = render->viewSet().contentContainer();
        }
    }
    if (!view) {
        return;
    }
    // Layout runs before the bounds are read, so that the size tested and printed belongs to the
    // layout that is drawn.
    view->layoutSubtreeIfNeeded();
    const platform::Size size = view->bounds().size;
    // Written as negated comparisons so that a NaN size is turned away too.
    if (!(size.width > 1) || !(size.height > 1)) {
        return;
    }
    const auto pixels = viewPixels(*view, 1.0);
    if (!pixels) {
        return;
    }
    const auto png = platform::pngBytes(*pixels);
    if (!png) {
        return;
    }
    const std::string fileName = std::string(name) + ".png";
    // The line names the file even when the write failed: the picture is evidence, never a
    // criterion, and a folder that cannot take it must not hide which picture was meant.
    (void)writeProbeEvidence(folder, fileName, *png);
    std::string line = "PROBE image: " + (folder / fileName).string();
    if (withSize) {
        // Fractions are cut off, not rounded: 320.8 by 40.5 prints as 320x40.
        line += " size=" + std::to_string(static_cast<long long>(std::trunc(size.width))) + "x" +
                std::to_string(static_cast<long long>(std::trunc(size.height)));
    }
    report.fact(line);
}

std::string fileItemVerdictSummary(const ProbeReport& report, bool withUnmeasured) {
    // Both lists keep their brackets when empty, as in "failed=[] unmeasured=[a,b]".
    std::string summary = "failed=[" + joinedTexts(report.failures(), ",") + "]";
    if (withUnmeasured) {
        summary += " unmeasured=[" + joinedTexts(report.unmeasuredCriteria(), ",") + "]";
    }
    return summary;
}

} // namespace vorlane::probes
