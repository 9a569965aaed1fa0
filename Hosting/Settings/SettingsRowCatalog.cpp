#include "Hosting/Settings/SettingsRowCatalog.h"

#include <algorithm>

namespace vorlane::SettingsRowCatalog {

namespace {

constexpr std::string_view ellipsis = "\u2026";

} // namespace

std::optional<std::string> label(const SettingsField& field,
                                 const std::vector<OwnedSettingsSection>& sections) {
    for (const auto& owned : sections) {
        for (const auto& row : owned.section.rows) {
            const auto bound = row.boundControls();
            if (bound.empty()) {
                if (row.rowKey() == field.key && owned.extensionID == field.extensionID) {
                    return row.searchLabel();
                }
                continue;
            }
            for (const auto& control : bound) {
                if (control.binding.key == field.key &&
                    control.binding.owner(owned.extensionID) == field.extensionID) {
                    return control.label;
                }
            }
        }
    }
    return std::nullopt;
}

std::string changeName(std::string_view label) {
    while (true) {
        if (label.ends_with(ellipsis)) {
            label.remove_suffix(ellipsis.size());
        } else if (label.ends_with(' ')) {
            label.remove_suffix(1);
        } else {
            break;
        }
    }
    return std::string(label);
}

std::string
changeName(const std::vector<SettingsField>& fields,
           const std::function<std::optional<std::string>(const SettingsField&)>& label) {
    std::vector<std::string> names;
    for (const auto& field : fields) {
        const auto found = label(field);
        if (!found) {
            continue;
        }
        auto name = changeName(*found);
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(std::move(name));
        }
    }
    if (names.empty()) {
        return std::string(unnamedChange);
    }
    std::string joined = names.front();
    for (std::size_t i = 1; i < names.size(); ++i) {
        joined += ", " + names[i];
    }
    return joined;
}

std::string changeName(const std::vector<SettingsField>& fields,
                       const std::vector<OwnedSettingsSection>& sections) {
    return changeName(fields,
                      [&sections](const SettingsField& field) { return label(field, sections); });
}

} // namespace vorlane::SettingsRowCatalog
