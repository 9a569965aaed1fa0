// Resolving the stored text of a setting into the value its control shows.
#include "Engine/Configuration/SettingsControls.h"

#include "Platform/Numbers/Clamp.h"
#include "Platform/Text/NumberText.h"

namespace vorlane {

bool SettingsToggle::resolvedValue(const std::optional<std::string>& stored) const {
    if (stored == "true") {
        return true;
    }
    if (stored == "false") {
        return false;
    }
    return defaultValue;
}

std::string SettingsPicker::resolvedValue(const std::optional<std::string>& stored) const {
    return stored ? *stored : defaultValue;
}

std::string SettingsSlider::resolvedValue(const std::optional<std::string>& stored) const {
    return stored ? *stored : defaultValue;
}

double SettingsContinuousSlider::resolvedValue(const std::optional<std::string>& stored) const {
    std::optional<double> value;
    if (stored) {
        value = platform::parseCFloatingPoint(*stored);
    }
    return platform::clampToBand(value.value_or(defaultValue), min, max);
}

CodableColor SettingsColor::resolvedValue(const std::optional<std::string>& stored) const {
    if (stored) {
        if (const std::optional<CodableColor> color = CodableColor::fromSettingsToken(*stored)) {
            return *color;
        }
    }
    return defaultValue;
}

} // namespace vorlane
