/*
 * Builds a bar over live window, space and app services, takes four thickness readings from it
 * while it runs, then stops it and judges them. The run does the building and reading; the verdict
 * function is a plain comparison of four numbers that needs no bar. The two meet in the verdict
 * text, which the run compares with "OK" to choose the exit status.
 */
#include "Probes/Settings/ThicknessProbe.h"

#include "Hosting/Services/Grants.h"
#include "Hosting/Services/LiveAppService.h"
#include "Hosting/Services/LiveSpaceService.h"
#include "Hosting/Services/LiveWindowService.h"
#include "Hosting/Services/WindowControl.h"
#include "Hosting/World/SpaceEnumeration.h"
#include "Hosting/World/WindowEnumeration.h"
#include "Hosting/World/WorldModel.h"
#include "Platform/Applications/DesktopEntryDirectory.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/ProbeBarConstruction.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarShapeReadings.h"

#include <iostream>

namespace vorlane::probes {

// There is no tolerance: 32, 32, 32 and 32.5 fail. Three comparisons against derived are enough,
// since values equal to the same number are equal to each other.
std::string thicknessVerdictLine(double derived, double substrate, double chrome, double reserve) {
    if (derived == substrate && derived == chrome && derived == reserve) {
        return "OK";
    }
    return "FAIL: thickness diverged (derived=" + platform::formatDouble(derived) +
           " substrate=" + platform::formatDouble(substrate) +
           " chrome=" + platform::formatDouble(chrome) +
           " reserve=" + platform::formatDouble(reserve) + ")";
}

void runThicknessProbe(const ProbeRun& run) {
    platform::assertMainThread("runThicknessProbe");
    ProbeReport report(run.output);
    std::cerr << "thickness single-source probe: building a live controller and reading the "
                 "three live sinks\n";
    const auto stage = ProbeBarStage::program();
    auto base = stage.barBase();
    // Both are needed further down: base is read through and then moved from, and the executor is
    // dereferenced for two services. No bar has been started yet, so this exit has nothing to
    // stop.
    if (!base || !run.executor) {
        report.endWith("FAIL: no bar controller could be built", 1);
        return;
    }
    // The desktop's live services, over world models no refresher fills, as the program builds
    // its bar without its world refresh.
    LiveDesktop live{run.desktop, std::make_shared<WindowEnumeration>(run.desktop),
                     std::make_shared<SpaceEnumeration>(run.desktop.spaces)};
    const auto grants = std::make_shared<LiveGrantReader>();
    auto windows =
        LiveWindowService::create(grants, std::make_shared<WorldModel>(), nullptr, live, nullptr);
    auto spaces =
        LiveSpaceService::create(grants, std::make_shared<WorldModel>(), live, *run.executor);
    std::shared_ptr<platform::ApplicationDirectory> applications = run.applications;
    if (!applications) {
        applications = platform::DesktopEntryDirectory::fromEnvironment();
    }
    // This reads base->inputs, so it has to stay ahead of the std::move(*base) that hands the base
    // to the controller.
    auto apps = LiveAppService::create(base->inputs.installedApplications, run.desktop.workspace,
                                       applications, *run.executor);
    const auto bar = createProbeBarController(
        std::move(*base), ProbeBarParts{probeStageScreen(stage), std::move(windows),
                                        std::move(spaces), std::move(apps), [] {}, [] {}});
    if (!bar) {
        report.endWith("FAIL: no bar controller could be built", 1);
        return;
    }
    driving::startBar(*bar);
    // The readings are taken between start and stop and kept, so the verdict and the report lines
    // can be worked out after the bar has stopped.
    const auto readings = inspection::thicknessReading(*bar);
    driving::stopBar(*bar);
    const auto line = thicknessVerdictLine(readings.derived, readings.substrate, readings.chrome,
                                           readings.reserve);
    // Reported on success too, because a bare "OK" carries none of the numbers.
    report.fact("thickness: readings derived=" + platform::formatDouble(readings.derived) +
                " substrate=" + platform::formatDouble(readings.substrate) +
                " chrome=" + platform::formatDouble(readings.chrome) +
                " reserve=" + platform::formatDouble(readings.reserve));
    report.endWith(line, line == "OK" ? 0 : 1);
}

} // namespace vorlane::probes
