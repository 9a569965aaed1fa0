// The shared export check's readings of the General page and of words.
#include "Probes/SharedConfig/SharedExportMeasures.h"

#include "Hosting/Services/Grants.h"
#include "Hosting/Settings/GeneralSettingsPage.h"

#include <algorithm>
#include <cctype>

namespace vorlane::probes::sharedexport {

SettingsPage generalPageAsShown() {
    // As this desktop shows it: no grant rows and none of the sections of facilities it lacks.
    return GeneralSettingsPage::page(PermissionsStatus::rows(GrantState{true, true}), std::nullopt,
                                     {}, {false, false});
}

std::optional<SettingsRow> rowWithKey(const SettingsPage& page, std::string_view key) {
    for (const auto& section : page.sections) {
        for (const auto& row : section.rows) {
            if (row.rowKey() == key) {
                return row;
            }
        }
    }
    return std::nullopt;
}

std::string exportControlText(const SettingsPage& page) {
    const auto row = rowWithKey(page, GeneralSettingsPage::savePresetViewKey);
    return row ? row->searchLabel() + " " + row->searchCaption().value_or("") : std::string();
}

bool callsTheFileNoArrangement(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("arrangement") == std::string::npos &&
           lower.find("snapshot") == std::string::npos;
}

} // namespace vorlane::probes::sharedexport
