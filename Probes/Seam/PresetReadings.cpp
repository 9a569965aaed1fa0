/*
 * Answers three questions about the bar's preset coordinator, asserting the main thread first. Two
 * return at once with a value, while the third is a coroutine that suspends on the coordinator's
 * pending apply.
 */
#include "Probes/Seam/PresetReadings.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"

#include <memory>

namespace vorlane::inspection {

bool saveScheduled(const BarController& bar) {
    platform::assertMainThread("inspection.saveScheduled");
    const auto& presets = bar.presetCoordinator();
    return presets && presets->persistScheduled();
}

std::optional<std::string> activePresetName(const BarController& bar) {
    platform::assertMainThread("inspection.activePresetName");
    const auto& presets = bar.presetCoordinator();
    return presets ? presets->activePresetName() : std::nullopt;
}

platform::Task<void> applyFinished(const BarController& bar) {
    platform::assertMainThread("inspection.applyFinished");
    // The coordinator is held until the wait ends, so a bar stopped meanwhile cannot take it.
    std::shared_ptr<PresetCoordinating> presets = bar.presetCoordinator();
    // The bar is read only before the wait. The coroutine holds a reference to it, not a copy, so
    // code added after the co_await must not rely on the bar still existing.
    if (presets) {
        co_await presets->pendingApply();
    }
}

} // namespace vorlane::inspection
