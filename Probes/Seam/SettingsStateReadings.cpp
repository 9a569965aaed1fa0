/*
 * Reads settings from two sources the bar holds: the settings store for stored values, and the
 * settings coordinator for the keymap and the step state. Each source is tested for null on its
 * own, and a missing one gives an empty or false answer.
 */
#include "Probes/Seam/SettingsStateReadings.h"

#include "Engine/Configuration/SettingsStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"

namespace vorlane::inspection {

Keymap liveKeymap(const BarController& bar) {
    platform::assertMainThread("inspection.liveKeymap");
    const auto& settings = bar.settingsCoordinator();
    return settings ? settings->liveKeymap() : Keymap{};
}

std::optional<SettingsValue> storedSettingValue(const BarController& bar,
                                                const std::string& extensionID,
                                                const std::string& key) {
    platform::assertMainThread("inspection.storedSettingValue");
    const auto& store = bar.settingsStore();
    if (!store) {
        return std::nullopt;
    }
    // The bag is kept in a local because the iterator found below points into it and is read in
    // the return.
    const auto bag = store->bag(extensionID);
    const auto found = bag.values.find(key);
    return found == bag.values.end() ? std::nullopt : std::optional(found->second);
}

SettingsBag storedSettings(const BarController& bar, const std::string& extensionID) {
    platform::assertMainThread("inspection.storedSettings");
    const auto& store = bar.settingsStore();
    return store ? store->bag(extensionID) : SettingsBag{};
}

bool settingsCanStepBack(const BarController& bar) {
    platform::assertMainThread("inspection.settingsCanStepBack");
    const auto& settings = bar.settingsCoordinator();
    return settings && settings->stepPresentation().canStepBack;
}

bool takesSettingsWrites(const BarController& bar) {
    // Tests the pointer that liveKeymap and settingsCanStepBack depend on. The stored value
    // readings go by settingsStore() instead, so this answer does not speak for them.
    return bar.settingsCoordinator() != nullptr;
}

} // namespace vorlane::inspection
