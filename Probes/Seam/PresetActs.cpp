/*
 * Passes four acts on to the preset coordinator the bar holds, each after asserting the main
 * thread. No state is kept here, so what an act does and whether it succeeded are the
 * coordinator's own answer.
 */
#include "Probes/Seam/PresetActs.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"

namespace vorlane::driving {

bool previewVersion(BarController& bar, const HistoryEntry& entry) {
    platform::assertMainThread("driving.previewVersion");
    const auto& presets = bar.presetCoordinator();
    // The pointer is tested first, so without a coordinator the && stops at false and the call
    // through it never runs.
    return presets && presets->previewRetainedVersion(entry);
}

bool restoreVersion(BarController& bar, const HistoryEntry& entry) {
    platform::assertMainThread("driving.restoreVersion");
    const auto& presets = bar.presetCoordinator();
    return presets && presets->commitRetainedVersion(entry);
}

bool loadStoredConfigurationAsAtLaunch(BarController& bar) {
    platform::assertMainThread("driving.loadStoredConfigurationAsAtLaunch");
    const auto& presets = bar.presetCoordinator();
    return presets && presets->loadPersistedConfig();
}

void declareAppCommandsAsAtLaunch(BarController& bar) {
    platform::assertMainThread("driving.declareAppCommandsAsAtLaunch");
    if (const auto& presets = bar.presetCoordinator()) {
        presets->registerAppCommands();
    }
}

} // namespace vorlane::driving
