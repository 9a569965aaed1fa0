// The kind-independent views of a settings row.
#include "Engine/Configuration/SettingsRow.h"

#include "Platform/Text/NumberText.h"

#include <type_traits>

namespace vorlane {

namespace {

template <class Control>
constexpr bool isSingleControl =
    std::is_same_v<Control, SettingsToggle> || std::is_same_v<Control, SettingsPicker> ||
    std::is_same_v<Control, SettingsTextField> || std::is_same_v<Control, SettingsSlider> ||
    std::is_same_v<Control, SettingsContinuousSlider> || std::is_same_v<Control, SettingsColor>;

} // namespace

const std::string& SettingsRow::searchLabel() const {
    return visit([](const auto& control) -> const std::string& { return control.label; });
}

const std::optional<std::string>& SettingsRow::searchCaption() const {
    return visit(
        [](const auto& control) -> const std::optional<std::string>& { return control.caption; });
}

const std::vector<std::string>& SettingsRow::searchKeywords() const {
    return visit(
        [](const auto& control) -> const std::vector<std::string>& { return control.keywords; });
}

const std::string& SettingsRow::rowKey() const {
    return visit([](const auto& control) -> const std::string& {
        using Control = std::decay_t<decltype(control)>;
        if constexpr (isSingleControl<Control>) {
            return control.binding.key;
        } else if constexpr (std::is_same_v<Control, SettingsMatrix>) {
            return control.label;
        } else {
            return control.key;
        }
    });
}

const std::optional<SettingsCondition>& SettingsRow::visibility() const {
    return visit([](const auto& control) -> const std::optional<SettingsCondition>& {
        return control.visibleWhen;
    });
}

std::vector<SettingsBoundControl> SettingsRow::boundControls() const {
    return visit([](const auto& control) {
        using Control = std::decay_t<decltype(control)>;
        std::vector<SettingsBoundControl> bound;
        if constexpr (isSingleControl<Control>) {
            bound.push_back({control.binding, control.label});
        } else if constexpr (std::is_same_v<Control, SettingsMatrix>) {
            for (const auto& row : control.rows) {
                for (const auto& cell : row.cells) {
                    bound.push_back({cell.binding, cell.label});
                }
            }
        } else {
            for (const auto& binding : control.bindings) {
                bound.push_back({binding, control.label});
            }
        }
        return bound;
    });
}

std::optional<SettingsDeclaredDefault> SettingsRow::declaredDefault() const {
    return visit([](const auto& control) -> std::optional<SettingsDeclaredDefault> {
        using Control = std::decay_t<decltype(control)>;
        if constexpr (std::is_same_v<Control, SettingsToggle>) {
            return SettingsDeclaredDefault{control.binding.key,
                                           control.defaultValue ? "true" : "false"};
        } else if constexpr (std::is_same_v<Control, SettingsPicker> ||
                             std::is_same_v<Control, SettingsSlider>) {
            return SettingsDeclaredDefault{control.binding.key, control.defaultValue};
        } else if constexpr (std::is_same_v<Control, SettingsContinuousSlider>) {
            return SettingsDeclaredDefault{
                control.binding.key, platform::formatDouble(control.resolvedValue(std::nullopt))};
        } else if constexpr (std::is_same_v<Control, SettingsColor>) {
            return SettingsDeclaredDefault{control.binding.key,
                                           control.defaultValue.settingsToken()};
        } else {
            return std::nullopt;
        }
    });
}

} // namespace vorlane
