// What the settings reach of the running bar through the controller: its state as the
// bar-state file holds it, coalesced saves of the configuration, and the previews setting the
// towers ask.
#include "Vorlane/Controller/BarController.h"

#include "Engine/Configuration/ConfigurationSerializer.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Platform/Scheduling/MainThread.h"

namespace vorlane {

// Gathers a snapshot from the live stores at the moment of the call. Preset overrides are taken
// for the primary section alone; the other parts are converted from their whole stores.
BarState BarController::currentBarState() const {
    return BarState::make(
        userGroupStore_->records(),
        ConfigSerializer::presetOverrides(resolution_->overrides(), builtin::primarySection),
        ConfigSerializer::membershipOverrides(*membershipStore_),
        ConfigSerializer::renderOverrides(*renderOverrideStore_),
        ConfigSerializer::itemPreferenceOverrides(*itemPreferenceStore_));
}

void BarController::scheduleConfigurationPersist() {
    platform::assertMainThread("BarController.scheduleConfigurationPersist");
    // The write that waits for the refresh writes this change too.
    if (saveAwaitsRefresh_ || presetCoordinator_->persistScheduled()) {
        return;
    }
    // Raised before the post, so a second call made before the posted task runs finds it and
    // returns: three changes in a row post one write.
    presetCoordinator_->setPersistScheduled(true);
    // The queued task holds the coordinator weakly, so it does not prolong its life; if the
    // coordinator is gone by then, the write is dropped.
    const std::weak_ptr<PresetCoordinating> weakPreset = presetCoordinator_;
    services_.executor->post([weakPreset] {
        if (auto preset = weakPreset.lock()) {
            preset->persistNow();
        }
    });
}

// A value that was never set reads as false.
bool BarController::keepLiveWithManyWindows() const {
    return settings_->reader(builtin::previews)
        ->boolValue(std::string(builtin::keepLiveManyWindowsKey))
        .value_or(false);
}

} // namespace vorlane

namespace vorlane {

shell::SettingsWindowAccess BarController::settingsWindowAccess() {
    platform::assertMainThread("BarController::settingsWindowAccess");
    const std::weak_ptr<BarController> weak = weak_from_this();
    shell::SettingsWindowAccess access;
    access.panes = paneRegistry_;
    // The window may outlive the bar, so both callbacks lock the weak pointer at each call. After
    // the bar is gone a read answers no value and a write does nothing.
    access.configRead = [weak](const std::string& extensionID,
                               const std::string& key) -> std::optional<std::string> {
        const auto self = weak.lock();
        if (!self || !self->settings_) {
            return std::nullopt;
        }
        return self->settings_->reader(extensionID)->string(key);
    };
    access.configWrite = [weak](const std::string& extensionID, const std::string& key,
                                const std::string& value) {
        if (const auto self = weak.lock(); self && self->settingsCoordinator_) {
            // Writes go through the settings coordinator, while reads come straight from the
            // settings.
            self->settingsCoordinator_->writeSetting(extensionID, key, value);
        }
    };
    return access;
}

} // namespace vorlane
