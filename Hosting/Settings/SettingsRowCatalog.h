// Finding the label the settings window shows for a stored setting, and naming changes from those
// labels: the names of settings undo steps, of a reset and of an imported file's review.
#pragma once

#include "Hosting/Settings/OwnedSettingsSection.h"
#include "Hosting/Settings/SettingsField.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::SettingsRowCatalog {

inline constexpr std::string_view unnamedChange = "your last change";

// The label of the first row, section by section and row by row, that edits the field: through
// its first bound control with the field's key and owner (the binding's own extension when it
// names one, else the section's owner), taking that control's label; or, for a row binding
// nothing, through its own key in a section the field's extension owns.
std::optional<std::string> label(const SettingsField& field,
                                 const std::vector<OwnedSettingsSection>& sections);

// The label without trailing ellipsis characters (U+2026) and spaces: "Reset All Settings…"
// names "Reset All Settings". Three full stops stay.
std::string changeName(std::string_view label);

// The names of the fields' labels, each once, in field order, joined with ", "; "your last
// change" when no field has a label.
std::string changeName(const std::vector<SettingsField>& fields,
                       const std::vector<OwnedSettingsSection>& sections);
std::string
changeName(const std::vector<SettingsField>& fields,
           const std::function<std::optional<std::string>(const SettingsField&)>& label);

} // namespace vorlane::SettingsRowCatalog
