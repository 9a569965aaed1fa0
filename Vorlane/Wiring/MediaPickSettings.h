// The bar as the settings coordinator reaches it, for an adopted pick: the look captured through
// the preset coordinator, the pinned material of the bar controller, the coordinator's undo steps
// and the preset coordinator's save. Each part is held weakly; a gone part does nothing.
#pragma once

#include "Vorlane/Background/MediaPick.h"
#include "Vorlane/Settings/SettingsCoordinator.h"
#include "Vorlane/Settings/SettingsPorts.h"

#include <functional>
#include <memory>
#include <optional>

namespace vorlane {

class SettingsMediaPickBar final : public MediaPickBar {
public:
    SettingsMediaPickBar(std::weak_ptr<SettingsCoordinator> settings,
                         std::weak_ptr<SettingsBarHost> bar,
                         std::weak_ptr<SettingsPresetSteps> preset,
                         std::function<std::optional<BarLookRestore>()> captureLook);

    std::optional<BarLookRestore> captureLook() const override;
    void setPinnedMaterial(BarMaterial material) override;
    void applyBarMaterial() override;
    void recordStep(SettingsCommand command) override;
    void schedulePersist() override;

private:
    std::weak_ptr<SettingsCoordinator> settings_;
    std::weak_ptr<SettingsBarHost> bar_;
    std::weak_ptr<SettingsPresetSteps> preset_;
    std::function<std::optional<BarLookRestore>()> captureLook_;
};

} // namespace vorlane
