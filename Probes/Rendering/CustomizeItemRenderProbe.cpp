#include "Probes/Rendering/CustomizeItemRenderProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Seam/BarReadings.h"

#include <exception>
#include <filesystem>
#include <string>

namespace vorlane::probes {

namespace {

constexpr std::string_view linePrefix = "CUSTOMIZE ITEM RENDER PROBE: ";

} // namespace

RenderOverrideDraft customizeRenderFixtureDraft() {
    RenderOverrideDraft draft;
    draft.symbolName = "star.fill";
    draft.label = "Renamed Live";
    draft.tint = CodableColor{0.2, 0.4, 0.6, 1.0};
    return draft;
}

std::optional<std::vector<std::uint8_t>> customizeItemWindowPNG(const RenderOverrideDraft& draft) {
    platform::assertMainThread("customizeItemWindowPNG");
    return inspection::customizeItemWindowPNG(draft);
}

bool customizeRenderProbeRequested(const ProbeLaunch& launch) {
    return launch.has(customizeRenderVariable);
}

void runCustomizeItemRender(const ProbeOutput& output, const ProbeLaunch& launch) {
    ProbeReport report(output);
    const std::string prefix(linePrefix);
    // Drawn whether or not a path was given, so a run without one still shows the window builds.
    const auto png = customizeItemWindowPNG(customizeRenderFixtureDraft());
    const auto path = launch.variable(customizeRenderPathVariable);
    if (!path) {
        // Nowhere to put the picture is a refused launch, not a window that failed to draw.
        report.endWith(prefix + "UNMEASURED (no path)", 2);
        return;
    }
    if (!png) {
        report.endWith(prefix + "FAIL (no data)", 1);
        return;
    }
    try {
        platform::writeFileAtomically(std::filesystem::path(*path), *png);
    } catch (const std::exception& error) {
        // A picture that never reached its file is no picture: the caller must not be told OK.
        report.endWith(prefix + "FAIL (write error " + error.what() + ")", 1);
        return;
    }
    report.endWith(prefix + "OK (" + *path + ")", 0);
}

void runCustomizeItemRenderProbe(const ProbeRun& run) {
    runCustomizeItemRender(run.output, run.launch);
}

} // namespace vorlane::probes
