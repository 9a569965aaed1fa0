// One row of a settings section: a control of one of nine kinds, and the views of it that the
// settings window, its search and its undo naming use whatever the kind.
#pragma once

#include "Engine/Configuration/SettingsBinding.h"
#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Model/SettingsCondition.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

// A row's default as the store would hold it: the bound key and the default written as text.
struct SettingsDeclaredDefault {
    std::string key;
    std::string value;
    bool operator==(const SettingsDeclaredDefault&) const = default;
};

class SettingsRow {
public:
    // In case order.
    enum class Kind {
        toggle,
        picker,
        textField,
        slider,
        continuousSlider,
        color,
        custom,
        matrix,
        list
    };

    static SettingsRow toggle(SettingsToggle control) { return SettingsRow(std::move(control)); }
    static SettingsRow picker(SettingsPicker control) { return SettingsRow(std::move(control)); }
    static SettingsRow textField(SettingsTextField control) {
        return SettingsRow(std::move(control));
    }
    static SettingsRow slider(SettingsSlider control) { return SettingsRow(std::move(control)); }
    static SettingsRow continuousSlider(SettingsContinuousSlider control) {
        return SettingsRow(std::move(control));
    }
    static SettingsRow color(SettingsColor control) { return SettingsRow(std::move(control)); }
    static SettingsRow custom(SettingsCustomViewKey control) {
        return SettingsRow(std::move(control));
    }
    static SettingsRow matrix(SettingsMatrix control) { return SettingsRow(std::move(control)); }
    static SettingsRow list(SettingsList control) { return SettingsRow(std::move(control)); }

    Kind kind() const { return static_cast<Kind>(value_.index()); }

    // Calls `visitor` with the row's control record.
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), value_);
    }

    // The control record when the row is of that kind, else nullptr.
    template <class Control> const Control* control() const {
        return std::get_if<Control>(&value_);
    }

    // What search matches against, and the label a match reports.
    const std::string& searchLabel() const;
    const std::optional<std::string>& searchCaption() const;
    const std::vector<std::string>& searchKeywords() const;

    // The row's key: the bound key of a single control, the view or list key of a custom or list
    // row, and the label of a matrix (which binds nothing itself).
    const std::string& rowKey() const;

    const std::optional<SettingsCondition>& visibility() const;

    // Every setting the row edits with the label to name it by: a single control's binding with
    // its label; each binding of a custom or list row with the row's label; each matrix cell,
    // row by row, with the cell's own label.
    std::vector<SettingsBoundControl> boundControls() const;

    // The default of a single-value control with a default, as stored text: "true"/"false", the
    // picker or slider value, the clamped number of a continuous slider ("1.0"), a colour's
    // settings token. nullopt for text fields, custom views, matrices and lists.
    std::optional<SettingsDeclaredDefault> declaredDefault() const;

    bool operator==(const SettingsRow&) const = default;

private:
    using Value = std::variant<SettingsToggle, SettingsPicker, SettingsTextField, SettingsSlider,
                               SettingsContinuousSlider, SettingsColor, SettingsCustomViewKey,
                               SettingsMatrix, SettingsList>;

    explicit SettingsRow(Value value) : value_(std::move(value)) {}

    Value value_;
};

} // namespace vorlane
