/*
 * Carries what an adopted media pick does to the bar over to three separately owned parts: the
 * settings coordinator, the bar host and the preset steps. Every call locks its part for just that
 * call, so this object keeps none of them alive and may outlast them.
 */
#include "Vorlane/Wiring/MediaPickSettings.h"

#include <utility>

namespace vorlane {

SettingsMediaPickBar::SettingsMediaPickBar(
    std::weak_ptr<SettingsCoordinator> settings, std::weak_ptr<SettingsBarHost> bar,
    std::weak_ptr<SettingsPresetSteps> preset,
    std::function<std::optional<BarLookRestore>()> captureLook)
    : settings_(std::move(settings)), bar_(std::move(bar)), preset_(std::move(preset)),
      captureLook_(std::move(captureLook)) {}

std::optional<BarLookRestore> SettingsMediaPickBar::captureLook() const {
    // Without a bar there is no look to restore, and calling an empty function would throw, so
    // both cases answer none.
    if (bar_.expired() || !captureLook_) {
        return std::nullopt;
    }
    return captureLook_();
}

void SettingsMediaPickBar::setPinnedMaterial(BarMaterial material) {
    if (const auto bar = bar_.lock()) {
        bar->setPinnedMaterial(std::move(material));
    }
}

void SettingsMediaPickBar::applyBarMaterial() {
    if (const auto settings = settings_.lock()) {
        settings->applyBarMaterial();
    }
}

void SettingsMediaPickBar::recordStep(SettingsCommand command) {
    if (const auto settings = settings_.lock()) {
        // A step still open is settled first, so that it comes before the pick's own step.
        settings->settleOpenUndoStep();
        settings->recordStep(std::move(command));
    }
}

void SettingsMediaPickBar::schedulePersist() {
    if (const auto preset = preset_.lock()) {
        preset->scheduleConfigurationPersist();
    }
}

} // namespace vorlane
