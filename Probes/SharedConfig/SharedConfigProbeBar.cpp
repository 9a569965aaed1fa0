// The shared-file checks' fixture bar.
#include "Probes/SharedConfig/SharedConfigProbeBar.h"

#include "Platform/Scheduling/MainThread.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Vorlane/Wiring/ProgramBarBase.h"

#include <string>

namespace vorlane::probes {

// Assembles a bar on the program stage and hands it back running. The base comes first, its
// settings destinations are replaced while it is still held here, and then it is moved into the
// controller, so any further service change belongs before that move.
std::shared_ptr<BarController> startSharedConfigProbeBar(const ProbeRun& run,
                                                         std::string_view name) {
    platform::assertMainThread("startSharedConfigProbeBar");
    const auto stage = ProbeBarStage::program();
    auto base = stage.barBase();
    if (!base) {
        return nullptr;
    }
    // The parts a shared file is made of, as the settings window lays its own pages out.
    base->services.settingsDestinations = [] { return inspection::settingsHostDestinations(); };
    auto screen = primaryScreenMetrics(stage.screens.get());
    if (!probeAllowsOnscreen(run.launch)) {
        screen = offscreenProbeMetrics(screen);
    }
    // The Space takes its id from the check: the name "words" gives "probe.space.words".
    auto controller = initForDragProbeServices(
        std::move(*base), screen, std::make_shared<DragProbeWindowService>(),
        emptyProbeSpace("probe.space." + std::string(name)),
        std::make_shared<DragProbeAppService>(), [] {}, [] {});
    // A controller that could not be made skips the start and goes back as null, like a missing
    // base.
    if (controller) {
        driving::startBar(*controller);
    }
    return controller;
}

} // namespace vorlane::probes
