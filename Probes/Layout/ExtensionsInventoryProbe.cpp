#include "Probes/Layout/ExtensionsInventoryProbe.h"

#include "Hosting/Extensions/ExtensionsManagerPage.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/BarMedia/BackgroundPageProbeSupport.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/SettingsWindowPort.h"
#include "Vorlane/Controller/SettingsBarPort.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

namespace vorlane::probes {

std::string inventoryRowsLine(std::vector<std::string> ids) {
    std::sort(ids.begin(), ids.end());
    std::string list;
    for (const auto& id : ids) {
        list += (list.empty() ? "\"" : ", \"") + id + "\"";
    }
    return "INVENTORY: rowCount=" + std::to_string(ids.size()) + " ids=[" + list + "]";
}

bool inventoryHolds(std::size_t rowCount, int drawnRows) {
    return rowCount > 0 && drawnRows >= 0 && static_cast<std::size_t>(drawnRows) == rowCount;
}

namespace {

const SettingsList* firstDeclaredList(const SettingsPage& page) {
    if (page.sections.empty() || page.sections.front().rows.empty()) {
        return nullptr;
    }
    return page.sections.front().rows.front().control<SettingsList>();
}

// The picture, into the named folder only (a folder the launch already checked is absolute);
// its line never names a file that was not written.
void writeSnapshot(ProbeReport& report, const ProbeLaunch& launch,
                   const inspection::DrawnSettingsListReading& drawn) {
    const auto folder = launch.variable(extensionsInventoryFolderVariable);
    if (!folder || !drawn.png || !(drawn.width > 0) || !(drawn.height > 0)) {
        return;
    }
    const auto written =
        writeProbeEvidence(std::filesystem::path(*folder), extensionsInventoryPicture, *drawn.png);
    const std::string size = " size=" + std::to_string(static_cast<long long>(drawn.width)) + "x" +
                             std::to_string(static_cast<long long>(drawn.height));
    report.fact(written ? "INVENTORY: image=" + written->string() + size
                        : "INVENTORY: image=none (write failed: " +
                              std::string(extensionsInventoryPicture) + ")" + size);
}

} // namespace

void runExtensionsInventoryProbe(const ProbeRun& run) {
    platform::assertMainThread("runExtensionsInventoryProbe");
    ProbeReport report(run.output);
    const auto bar = makeBackgroundPageProbeBar(ProbeBarStage::program());
    // The Extensions page's own reading: the controller's extensions model, read afresh.
    const auto port = bar ? driving::settingsWindowExtensions(*bar) : nullptr;
    if (!port) {
        report.endWith("INVENTORY PROBE: FAIL no extensions model", 1);
        return;
    }
    const auto rows = port->installedExtensions();
    std::vector<std::string> ids;
    for (const auto& row : rows) {
        ids.push_back(row.id);
    }
    report.fact(inventoryRowsLine(ids));

    const SettingsPage page = ExtensionsManagerSettingsPage::page();
    const SettingsList* declared = firstDeclaredList(page);
    if (!declared) {
        report.endWith("INVENTORY PROBE: FAIL no declared list row", 1);
        return;
    }
    // The list reads the extensions afresh, as the page does each time it is drawn.
    const auto drawn =
        inspection::drawnSettingsList(*declared, {port->installedExtensions(), {}},
                                      run.launch.has(extensionsInventoryFolderVariable));
    if (!drawn) {
        report.endWith("INVENTORY PROBE: FAIL list key did not resolve", 1);
        return;
    }
    report.fact("INVENTORY: drawnRows=" + std::to_string(drawn->drawnRows));
    writeSnapshot(report, run.launch, *drawn);
    const bool holds = inventoryHolds(rows.size(), drawn->drawnRows);
    report.endWith(holds ? "INVENTORY PROBE: OK" : "INVENTORY PROBE: FAIL", holds ? 0 : 1);
}

} // namespace vorlane::probes
