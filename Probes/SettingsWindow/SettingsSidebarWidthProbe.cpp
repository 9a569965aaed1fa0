// The sidebar width probe.
#include "Probes/SettingsWindow/SettingsSidebarWidthProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Probes/BarMedia/BackgroundPageProbeSupport.h"
#include "Probes/Kit/InertProbeBar.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <span>

namespace vorlane::probes {

namespace {

constexpr std::string_view sidebarVerdictName = "SIDEBAR WIDTH PROBE: ";
constexpr int sidebarMeasureHeight = 2000;
constexpr int sidebarImageHeight = 900;

std::string sidebarTruncated(double value) {
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

long long overflowingRows(ProbeReport& report, std::string_view prefix,
                          const std::vector<inspection::SidebarRowExtentReading>& rows,
                          double room) {
    long long overflowing = 0;
    for (const auto& row : rows) {
        bool overflow = false;
        report.fact(sidebarRowLine(prefix, row.title, row.level, row.labelMaxX, room, overflow));
        overflowing += overflow ? 1 : 0;
    }
    return overflowing;
}

void writeSidebarPicture(ProbeReport& report, const std::optional<std::filesystem::path>& folder,
                         const std::shared_ptr<const SettingsHostModel>& model,
                         const std::string& label, int width) {
    if (!folder) {
        return;
    }
    const auto png = inspection::settingsSidebarPNG(model, width, sidebarImageHeight);
    if (!png || png->empty()) {
        return;
    }
    if (const auto written = writeProbeEvidence(*folder, "sidebar-" + label + ".png",
                                                std::span<const std::uint8_t>(*png))) {
        report.fact("IMAGE: " + written->string());
    }
}

} // namespace

std::string sidebarRowLine(std::string_view prefix, const std::string& title, int level,
                           double labelMaxX, double room, bool& overflow) {
    overflow = room < labelMaxX;
    return std::string(prefix) + title + " level=" + std::to_string(level) +
           " labelMaxX=" + sidebarTruncated(labelMaxX) + " available=" + sidebarTruncated(room) +
           " overflow=" + truthText(overflow);
}

void runSettingsSidebarWidthProbe(const ProbeRun& run) {
    platform::assertMainThread("SettingsSidebarWidthProbe.run");
    ProbeReport report(run.output);
    std::optional<std::filesystem::path> folder;
    if (run.launch.has(sidebarWidthDirVariable)) {
        const auto evidence =
            probeEvidenceFolder(run.launch, sidebarWidthDirVariable, "vorlane-sidebar-width-");
        if (!evidence.folder) {
            report.endWith(std::string(sidebarVerdictName) + "UNMEASURED (" +
                               evidence.missingReason() + ")",
                           2);
            return;
        }
        folder = evidence.folder;
    }
    const auto bar = makeBackgroundPageProbeBar(ProbeBarStage::program());
    if (!bar) {
        report.criterion("fixture-bar-built", false, "the inert fixture bar could not be built");
        report.endWith(std::string(sidebarVerdictName) + "FAIL", 1);
        return;
    }
    const auto model = makeProbeSettingsModel(*bar);
    const auto widths =
        inspection::settingsSidebarWidths(model, sidebarNarrowWidth, sidebarMeasureHeight);
    report.fact("MEASURED: columnWidth=" + sidebarTruncated(widths.columnWidth));
    const double roomBefore = sidebarNarrowWidth - widths.scrollerWidth;
    const double roomAfter = widths.columnWidth - widths.scrollerWidth;
    const auto before = overflowingRows(report, "ROW-BEFORE: ", widths.narrow, roomBefore);
    const auto after = overflowingRows(report, "ROW-AFTER: ", widths.fitted, roomAfter);
    writeSidebarPicture(report, folder, model, "before", sidebarNarrowWidth);
    writeSidebarPicture(report, folder, model, "after",
                        static_cast<int>(std::ceil(widths.columnWidth)));
    const bool reproduced = before >= 1;
    const bool fixed = !widths.fitted.empty() && after == 0;
    report.fact(std::string(sidebarVerdictName) + "reproduced=" + truthText(reproduced) +
                " fixed=" + truthText(fixed));
    report.criterion("a-narrow-sidebar-overflows", reproduced,
                     "overflowing=" + std::to_string(before) +
                         " rows=" + std::to_string(widths.narrow.size()));
    report.criterion("the-fitted-sidebar-holds-every-label", fixed,
                     "overflowing=" + std::to_string(after) +
                         " rows=" + std::to_string(widths.fitted.size()));
    driving::stopBar(*bar);
    const bool passed = report.passed();
    report.endWith(std::string(sidebarVerdictName) + (passed ? "OK" : "FAIL"), passed ? 0 : 1);
}

} // namespace vorlane::probes
