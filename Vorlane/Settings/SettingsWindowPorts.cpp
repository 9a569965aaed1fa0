#include "Vorlane/Settings/SettingsWindowPorts.h"

namespace vorlane {
namespace {

// The settings of a bar without a settings coordinator: no step to take, no write kept.
class NoSettings final : public SettingsWindowSettings {
public:
    void writeSetting(const std::string&, const std::string&, const std::string&) override {}
    SettingsStepPresentation stepPresentation() const override { return {}; }
};

} // namespace

std::shared_ptr<SettingsWindowSettings> SettingsWindowPorts::settingsOrNone() const {
    if (auto port = settings.lock()) {
        return port;
    }
    static const auto none = std::make_shared<NoSettings>();
    return none;
}

SettingsWindowPresets& SettingsWindowPorts::presetsOrNone() const {
    static SettingsWindowPresets none;
    return presets ? *presets : none;
}

SettingsWindowExtensions& SettingsWindowPorts::extensionsOrNone() const {
    static SettingsWindowExtensions none;
    return extensions ? *extensions : none;
}

} // namespace vorlane
