#include "Probes/FileItems/FileItemProbeKit.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/PanelPixelCapture.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeEvidence.h"

#include <cmath>
#include <utility>

namespace vorlane::probes {

std::vector<WindowInfo> fileItemFixtureWindows(int probeNumber, int count) {
    const std::string owner = "app.vorlane.probe." + std::to_string(probeNumber) + ".";
    std::vector<WindowInfo> windows{makeDragProbeWindow("a", "App A", owner + "a")};
    if (count == 2) {
        windows.push_back(makeDragProbeWindow("b", "App B", owner + "b"));
    }
    return windows;
}

platform::Task<std::shared_ptr<BarController>>
makeFileItemFixtureBar(std::vector<WindowInfo> windows, ProbeBarStage stage) {
    auto windowService = probeWindowsOf(windows);
    auto spaces = probeSpaceOf("probe.space", std::move(windows));
    co_return co_await makeProbeBarController(std::move(windowService), std::move(spaces), false,
                                              std::move(stage));
}

std::optional<inspection::ItemViewReading> barItemView(const BarController& bar,
                                                       const ItemIdentity& identity) {
    return inspection::itemView(bar, identity.token);
}

std::optional<inspection::ItemViewReading> barItemView(const BarController& bar,
                                                       std::string_view token) {
    return inspection::itemView(bar, token);
}

std::optional<std::string> missingFixtureItemView(const BarController& bar,
                                                  const std::vector<WindowInfo>& windows) {
    for (const auto& window : windows) {
        if (!barItemView(bar, window.identity)) {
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
    if (view) {
        view->layoutSubtreeIfNeeded();
        const platform::Size size = view->bounds().size;
        if (!(size.width > 1) || !(size.height > 1)) {
            return;
        }
        writeProbeEvidencePicture(report, folder, name, viewPixels(*view, 1.0), withSize, size);
    } else if (bar) {
        writeProbeEvidencePicture(report, folder, name, inspection::itemContentPicture(*bar),
                                  withSize);
    }
}

void writeProbeEvidencePicture(ProbeReport& report, const std::filesystem::path& folder,
                               std::string_view name,
                               const std::optional<platform::Bitmap>& picture, bool withSize,
                               std::optional<platform::Size> size) {
    if (!picture) {
        return;
    }
    const auto png = platform::pngBytes(*picture);
    if (!png) {
        return;
    }
    const std::string fileName = std::string(name) + ".png";
    // A failed write is said, never a path that holds no file: the picture is evidence, not a
    // criterion, so the run goes on either way.
    const auto written = writeProbeEvidence(folder, fileName, *png);
    std::string line = written ? "PROBE image: " + written->string()
                               : "PROBE image: none (write failed: " + fileName + ")";
    if (withSize) {
        const platform::Size shown = size.value_or(picture->pointSize());
        line += " size=" + std::to_string(static_cast<long long>(std::trunc(shown.width))) + "x" +
                std::to_string(static_cast<long long>(std::trunc(shown.height)));
    }
    report.fact(line);
}

bool fixturePathsInside(const std::filesystem::path& folder,
                        const std::vector<std::filesystem::path>& paths) {
    if (folder.empty() || !folder.is_absolute()) {
        return false;
    }
    std::string root = folder.lexically_normal().string();
    while (root.size() > 1 && root.back() == '/') {
        root.pop_back();
    }
    const std::string prefix = root == "/" ? root : root + "/";
    for (const auto& path : paths) {
        const std::string candidate = path.lexically_normal().string();
        if (candidate.size() <= prefix.size() || !candidate.starts_with(prefix)) {
            return false;
        }
    }
    return true;
}

std::string fileItemVerdictSummary(const ProbeReport& report, bool withUnmeasured) {
    std::string summary = "failed=[" + joinedTexts(report.failures(), ",") + "]";
    if (withUnmeasured) {
        summary += " unmeasured=[" + joinedTexts(report.unmeasuredCriteria(), ",") + "]";
    }
    return summary;
}

} // namespace vorlane::probes
