#include "Hosting/Settings/OwnedSettingsSection.h"

namespace vorlane {

SettingsPage SettingsSectionOwnership::page(const std::string& id, const std::string& title,
                                            const std::vector<OwnedSettingsSection>& sections) {
    SettingsPage result{id, title, {}, {}};
    result.sections.reserve(sections.size());
    for (const auto& owned : sections) {
        result.sections.push_back(owned.section);
    }
    return result;
}

std::optional<std::string>
SettingsSectionOwnership::extensionID(long long ordinal,
                                      const std::vector<OwnedSettingsSection>& sections) {
    if (ordinal < 0 || static_cast<unsigned long long>(ordinal) >= sections.size()) {
        return std::nullopt;
    }
    return sections[static_cast<std::size_t>(ordinal)].extensionID;
}

} // namespace vorlane
