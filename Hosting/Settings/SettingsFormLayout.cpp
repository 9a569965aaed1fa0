#include "Hosting/Settings/SettingsFormLayout.h"

#include <type_traits>

namespace vorlane::SettingsFormLayout {

namespace {

// Makes the row's item; a list row never takes a caption item.
SettingsFormItem itemFor(const SettingsRow& row) {
    return row.visit([&row](const auto& control) {
        using Control = std::decay_t<decltype(control)>;
        if constexpr (std::is_same_v<Control, SettingsToggle> ||
                      std::is_same_v<Control, SettingsList>) {
            return SettingsFormItem::controlColumnRow(row);
        } else if constexpr (std::is_same_v<Control, SettingsCustomViewKey>) {
            return control.carriesOwnLabel ? SettingsFormItem::controlColumnRow(row)
                                           : SettingsFormItem::labeledRow(control.label, row);
        } else if constexpr (std::is_same_v<Control, SettingsMatrix>) {
            return SettingsFormItem::matrixRow(control);
        } else {
            return SettingsFormItem::labeledRow(control.label, row);
        }
    });
}

std::vector<SettingsFormItem> layOut(const SettingsPage& page, const SettingsPage* defaultsPage,
                                     const ValueForKey* valueForKey) {
    std::vector<SettingsFormItem> result;
    for (const auto& section : page.sections) {
        std::vector<SettingsFormItem> sectionItems;
        for (const auto& row : section.rows) {
            if (valueForKey && !isShown(row, *defaultsPage, *valueForKey)) {
                continue;
            }
            sectionItems.push_back(itemFor(row));
            if (row.kind() != SettingsRow::Kind::list && row.searchCaption()) {
                sectionItems.push_back(SettingsFormItem::caption(*row.searchCaption()));
            }
        }
        if (sectionItems.empty()) {
            continue;
        }
        result.push_back(SettingsFormItem::sectionHeader(section.title));
        result.insert(result.end(), std::make_move_iterator(sectionItems.begin()),
                      std::make_move_iterator(sectionItems.end()));
    }
    return result;
}

std::optional<std::string> defaultInSections(const std::string& key,
                                             const std::vector<SettingsSection>& sections) {
    for (const auto& section : sections) {
        for (const auto& row : section.rows) {
            // A declared default is keyed by the row's own key; skipping other rows first
            // spares writing their defaults as text.
            if (row.rowKey() != key) {
                continue;
            }
            if (auto declared = row.declaredDefault(); declared && declared->key == key) {
                return std::move(declared->value);
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<SettingsFormItem> items(const SettingsPage& page) {
    return layOut(page, nullptr, nullptr);
}

std::vector<SettingsFormItem> items(const SettingsPage& page, const ValueForKey& valueForKey) {
    return layOut(page, &page, &valueForKey);
}

std::vector<SettingsFormItem> items(const SettingsPage& page, const SettingsPage& defaultsPage,
                                    const ValueForKey& valueForKey) {
    return layOut(page, &defaultsPage, &valueForKey);
}

std::optional<std::string> declaredDefault(const std::string& key, const SettingsPage& page) {
    // The page's own sections, then each subpage's, without copying them.
    if (auto found = defaultInSections(key, page.sections)) {
        return found;
    }
    for (const auto& subpage : page.subpages) {
        if (auto found = defaultInSections(key, subpage.sections)) {
            return found;
        }
    }
    return std::nullopt;
}

bool isShown(const SettingsRow& row, const SettingsPage& defaultsPage,
             const ValueForKey& valueForKey) {
    const auto& condition = row.visibility();
    if (!condition) {
        return true;
    }
    return condition->isSatisfied([&](const std::string& key) -> std::optional<std::string> {
        if (auto value = valueForKey(key)) {
            return value;
        }
        return declaredDefault(key, defaultsPage);
    });
}

std::vector<std::string> labelColumnLabels(const SettingsPage& page) {
    std::vector<std::string> labels;
    for (const auto& item : items(page)) {
        if (const auto* labeled = item.as<SettingsFormItem::LabeledRow>()) {
            labels.push_back(labeled->label);
        }
    }
    return labels;
}

std::vector<std::string> labelColumnTexts(const SettingsPage& page) {
    std::vector<std::string> texts;
    for (const auto& item : items(page)) {
        if (const auto* labeled = item.as<SettingsFormItem::LabeledRow>()) {
            texts.push_back(labeled->label + std::string(labelColumnSuffix));
        } else if (const auto* matrix = item.as<SettingsFormItem::MatrixRow>()) {
            for (const auto& matrixRow : matrix->matrix.rows) {
                texts.push_back(matrixRow.label);
            }
        }
    }
    return texts;
}

} // namespace vorlane::SettingsFormLayout
