// The control records a settings row is made of, and how each turns the text stored under its
// key into the value it shows. The schema holds no values: the current text comes from the
// settings store, and a control falls back to its declared default.
#pragma once

#include "Engine/Configuration/SettingsBinding.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Model/SettingsCondition.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// Every control has a label, extra search keywords, an optional caption shown with it, and an
// optional visibility condition (nullopt: always visible). Fields keep their declaration order,
// which is also the order of aggregate initialisation.

struct PickerOption {
    std::string label; // shown
    std::string value; // stored
    bool operator==(const PickerOption&) const = default;
};

struct SliderStop {
    std::string value; // stored
    std::string label; // shown
    bool operator==(const SliderStop&) const = default;
};

struct SettingsToggle {
    std::string label;
    std::vector<std::string> keywords;
    std::optional<std::string> caption;
    bool defaultValue = false;
    std::optional<SettingsCondition> visibleWhen;
    SettingsBinding binding;

    // "true" and "false" exactly; any other text, or nothing stored, gives the default.
    bool resolvedValue(const std::optional<std::string>& stored) const;

    bool operator==(const SettingsToggle&) const = default;
};

struct SettingsPicker {
    std::string label;
    std::vector<std::string> keywords;
    std::vector<PickerOption> options;
    std::string defaultValue; // an option's value
    std::optional<std::string> caption;
    std::optional<SettingsCondition> visibleWhen;
    SettingsBinding binding;

    // The stored text unchanged, even when no option has that value; nothing stored: the default.
    std::string resolvedValue(const std::optional<std::string>& stored) const;

    bool operator==(const SettingsPicker&) const = default;
};

struct SettingsTextField {
    std::string label;
    std::vector<std::string> keywords;
    std::optional<std::string> caption;
    std::optional<SettingsCondition> visibleWhen;
    SettingsBinding binding;

    bool operator==(const SettingsTextField&) const = default;
};

// Moves between its stops and stores the chosen stop's value text.
struct SettingsSlider {
    std::string label;
    std::vector<std::string> keywords;
    std::vector<SliderStop> stops;
    std::string defaultValue; // a stop's value
    std::optional<std::string> caption;
    std::optional<SettingsCondition> visibleWhen;
    SettingsBinding binding;

    // The stored text unchanged, even when no stop has that value; nothing stored: the default.
    std::string resolvedValue(const std::optional<std::string>& stored) const;

    bool operator==(const SettingsSlider&) const = default;
};

// Stores a number between min and max; step is only the increment the control offers.
struct SettingsContinuousSlider {
    std::string label;
    std::vector<std::string> keywords;
    double min = 0.0;
    double max = 0.0;
    double step = 0.0;
    double defaultValue = 0.0;
    std::optional<std::string> unit; // shown with the number
    std::optional<std::string> caption;
    std::optional<SettingsCondition> visibleWhen;
    SettingsBinding binding;

    // The stored text read as a C-locale floating-point number (optional sign, decimal or
    // hexadecimal form, infinity and NaN words), the whole text and nothing else; otherwise, or
    // when nothing is stored, the default. The result is clamped into [min, max] (NaN gives min;
    // a reversed band gives min); step is not applied.
    double resolvedValue(const std::optional<std::string>& stored) const;

    bool operator==(const SettingsContinuousSlider&) const = default;
};

struct SettingsColor {
    std::string label;
    std::vector<std::string> keywords;
    CodableColor defaultValue;
    std::optional<std::string> caption;
    std::optional<SettingsCondition> visibleWhen;
    SettingsBinding binding;

    // The colour of a settings token ("r,g,b,a"); text that does not read gives the default.
    CodableColor resolvedValue(const std::optional<std::string>& stored) const;

    bool operator==(const SettingsColor&) const = default;
};

struct SettingsMatrixRow {
    std::string label;
    std::vector<SettingsPicker> cells; // each bound to its own setting
    bool operator==(const SettingsMatrixRow&) const = default;
};

// A grid of pickers under column titles; the matrix itself binds no setting.
struct SettingsMatrix {
    std::string label;
    std::vector<std::string> keywords;
    std::vector<std::string> columnTitles;
    std::vector<SettingsMatrixRow> rows;
    std::optional<std::string> caption;
    std::optional<SettingsCondition> visibleWhen;

    bool operator==(const SettingsMatrix&) const = default;
};

// A view the host builds itself, named by `key`, editing the given settings.
struct SettingsCustomViewKey {
    std::string key;
    std::string label;
    std::vector<std::string> keywords;
    std::optional<std::string> caption;
    bool carriesOwnLabel = false; // the view shows its own label
    std::vector<SettingsBinding> bindings;
    std::optional<SettingsCondition> visibleWhen;

    bool operator==(const SettingsCustomViewKey&) const = default;
};

struct SettingsListEmptyState {
    std::string message; // shown when the list has no rows
    std::optional<std::string> hint;
    bool operator==(const SettingsListEmptyState&) const = default;
};

struct SettingsListAction {
    std::string title; // the list's button
    std::optional<std::string> caption;
    bool operator==(const SettingsListAction&) const = default;
};

// A list whose rows the host supplies, named by `key`.
struct SettingsList {
    std::string key;
    std::string label;
    std::vector<std::string> keywords;
    std::optional<std::string> caption;
    bool reorders = false;                        // rows can be dragged into another order
    std::optional<std::string> toggleLabel;       // each row's on/off switch
    std::optional<std::string> toggleColumnTitle; // the title of the switch column
    std::optional<std::string> toggleHelp;
    std::optional<std::string> rowMenuLabel;
    std::optional<SettingsListEmptyState> emptyState;
    std::optional<SettingsListAction> action;
    std::vector<SettingsBinding> bindings;
    std::optional<SettingsCondition> visibleWhen;

    bool operator==(const SettingsList&) const = default;
};

} // namespace vorlane
