/*
 * Wraps one key and value in a map and hands it to the settings coordinator to merge into the bag
 * of the given extension.
 */
#include "Probes/Seam/SettingsSeeding.h"

#include "Engine/Configuration/SettingsBag.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"

#include <utility>

namespace vorlane::driving {

bool seedSettingUnapplied(BarController& bar, const std::string& extensionID,
                          const std::string& key, SettingsValue value) {
    platform::assertMainThread("driving.seedSettingUnapplied");
    const auto& settings = bar.settingsCoordinator();
    if (!settings) {
        return false;
    }
    decltype(SettingsBag::values) values;
    values.insert_or_assign(key, std::move(value));
    settings->mergeIntoBag(values, extensionID);
    // True says the value was handed to the coordinator, not that it differed from the one stored
    // before.
    return true;
}

} // namespace vorlane::driving
