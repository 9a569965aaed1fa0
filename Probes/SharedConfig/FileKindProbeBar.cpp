// The file-kind check's bar.
#include "Probes/SharedConfig/FileKindProbeBar.h"

#include "Hosting/Settings/SettingsHostModel.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/UserDefaults.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Vorlane/Wiring/ProgramBarBase.h"

#include <utility>

namespace vorlane::probes {

FileKindProbeBar startFileKindProbeBar(const ProbeRun& run, std::string_view name) {
    platform::assertMainThread("startFileKindProbeBar");
    const auto stage = ProbeBarStage::program();
    auto base = stage.barBase();
    if (!base) {
        return {};
    }
    FileKindProbeBar bar;
    bar.modals = driving::recordConfigurationPanelModals(base->services);
    const auto defaults = std::make_shared<platform::InMemoryUserDefaults>();
    base->services.defaults = defaults;
    base->inputs.background.defaults = defaults;
    // The part catalog of every save, review and load follows the bar's declared panes as they
    // stand when it is read; the bar is held weakly, so nothing is read once it is gone.
    const auto built = std::make_shared<std::weak_ptr<BarController>>();
    base->services.settingsDestinations = [built] {
        const auto bar = built->lock();
        return bar ? inspection::inertSettingsHostModelOver(*bar)->destinations()
                   : std::vector<SettingsRenderedDestination>{};
    };
    auto screen = primaryScreenMetrics(stage.screens.get());
    if (!probeAllowsOnscreen(run.launch)) {
        screen = offscreenProbeMetrics(screen);
    }
    auto controller = initForDragProbeServices(
        std::move(*base), screen, std::make_shared<DragProbeWindowService>(),
        emptyProbeSpace("probe.space." + std::string(name)),
        std::make_shared<DragProbeAppService>(), [] {}, [] {});
    if (!controller) {
        return {};
    }
    *built = controller;
    driving::startBar(*controller);
    bar.controller = std::move(controller);
    return bar;
}

} // namespace vorlane::probes
