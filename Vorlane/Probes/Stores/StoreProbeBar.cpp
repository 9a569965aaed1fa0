// The store probes' fixture bar and its teardown.
#include "Vorlane/Probes/Stores/StoreProbeBar.h"

#include "Hosting/Stores/AssetStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Probes/Kit/DragProbeServices.h"
#include "Vorlane/Probes/Kit/ProbeBarController.h"
#include "Vorlane/Probes/ProbeRouter.h"
#include "Vorlane/Probes/ProbeStoreRedirection.h"

#include <system_error>
#include <utility>

namespace vorlane::probes {

std::optional<StoreProbeBar> startStoreProbeBar(const ProbeRun& run, std::string_view name,
                                                bool ownAssets) {
    platform::assertMainThread("startStoreProbeBar");
    auto stage = ProbeBarStage::program();
    auto base = stage.base ? stage.base() : std::nullopt;
    // Checked before any store is redirected, so this early return has nothing to undo.
    if (!stage.executor || !base) {
        return std::nullopt;
    }
    // An executor the base already carries is kept; the stage's one only fills a gap.
    if (!base->services.executor) {
        base->services.executor = stage.executor;
    }
    StoreProbeBar bar;
    bar.root = isolateNamedProbeStores(name);
    // Without a background worker no asset store is made, and the check after the controller is
    // built turns that into a failure.
    if (ownAssets && base->inputs.background.worker) {
        bar.assets = std::make_shared<AssetStore>(bar.root / "assets",
                                                  *base->inputs.background.worker);
        // Must happen before `base` is moved into the controller below; the bar keeps a shared
        // reference for the probe.
        base->inputs.background.assets = bar.assets;
    }
    auto screen = primaryScreenMetrics(stage.screens.get());
    if (!probeAllowsOnscreen(run.launch)) {
        screen = offscreenProbeMetrics(screen);
    }
    auto spaces = std::make_shared<DragProbeSpaceService>();
    spaces->currentSpaceID = "probe.space." + std::string(name);
    // The current Space gets a roster entry of its own, with nothing in it.
    spaces->rosterBySpace[spaces->currentSpaceID] = {};
    bar.controller = initForDragProbeServices(
        std::move(*base), screen, std::make_shared<DragProbeWindowService>(), spaces,
        std::make_shared<DragProbeAppService>(), [] {}, [] {});
    if (!bar.controller || (ownAssets && !bar.assets)) {
        // The controller is released before its stores are pointed back and the folder is deleted.
        bar.controller.reset();
        clearProbeStoresAndRemoveDirectory(bar.root);
        return std::nullopt;
    }
    // Started only after every check, so the failure path never has a running controller to stop.
    bar.controller->start();
    return bar;
}

// Leaves the stores redirected and the folder in place; clearProbeStoresAndRemoveDirectory undoes
// those.
void stopStoreProbeBar(const StoreProbeBar& bar) {
    if (bar.controller) {
        bar.controller->stop();
    }
}

void clearProbeStoresAndRemoveDirectory(const std::filesystem::path& root) {
    platform::assertMainThread("clearProbeStoresAndRemoveDirectory");
    if (probeScratchRoot() != root) {
        return;
    }
    // Done before the removal, so the stores no longer name the folder while it is being deleted.
    clearProbeStoreOverrides();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

} // namespace vorlane::probes
