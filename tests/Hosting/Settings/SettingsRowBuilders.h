// Small makers of settings rows for the settings model's tests.
#pragma once

#include "Engine/Configuration/SettingsPage.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlane::settings_test {

inline SettingsRow toggle(std::string label, std::string key, bool defaultValue = false,
                          std::optional<SettingsCondition> visibleWhen = std::nullopt,
                          std::optional<std::string> caption = std::nullopt,
                          std::vector<std::string> keywords = {}) {
    return SettingsRow::toggle(SettingsToggle{std::move(label), std::move(keywords),
                                              std::move(caption), defaultValue,
                                              std::move(visibleWhen), SettingsBinding{key}});
}

inline SettingsRow picker(std::string label, std::string key, std::string defaultValue,
                          std::optional<SettingsCondition> visibleWhen = std::nullopt,
                          std::optional<std::string> caption = std::nullopt) {
    return SettingsRow::picker(SettingsPicker{std::move(label),
                                              {},
                                              {{"One", "one"}, {"Two", "two"}},
                                              std::move(defaultValue),
                                              std::move(caption),
                                              std::move(visibleWhen),
                                              SettingsBinding{key}});
}

inline SettingsRow custom(std::string key, std::string label, bool carriesOwnLabel,
                          std::vector<SettingsBinding> bindings = {},
                          std::optional<std::string> caption = std::nullopt) {
    return SettingsRow::custom(SettingsCustomViewKey{std::move(key),
                                                     std::move(label),
                                                     {},
                                                     std::move(caption),
                                                     carriesOwnLabel,
                                                     std::move(bindings),
                                                     std::nullopt});
}

inline SettingsRow list(std::string key, std::string label,
                        std::optional<std::string> caption = std::nullopt) {
    SettingsList control;
    control.key = std::move(key);
    control.label = std::move(label);
    control.caption = std::move(caption);
    return SettingsRow::list(std::move(control));
}

inline SettingsCondition when(std::string key, std::string value) {
    return SettingsCondition(std::move(key), {std::move(value)});
}

} // namespace vorlane::settings_test
