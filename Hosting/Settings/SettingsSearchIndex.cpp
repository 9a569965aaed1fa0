#include "Hosting/Settings/SettingsSearchIndex.h"

#include "Platform/Text/UnicodeText.h"

namespace vorlane {

std::string SettingsSearchResult::path() const {
    std::string text;
    if (parentTitle) {
        text = *parentTitle + " > ";
    }
    return text + destinationTitle + " > " + sectionTitle + " > " + rowLabel;
}

std::vector<SettingsSearchResult>
SettingsSearchIndex::results(std::string_view query,
                             const std::vector<SettingsRenderedDestination>& destinations) {
    const auto trimmed = platform::trimmingWhitespace(query);
    std::vector<SettingsSearchResult> found;
    if (trimmed.empty()) {
        return found;
    }
    for (const auto& destination : destinations) {
        for (const auto& owned : destination.sections) {
            const SettingsPage page{destination.id, destination.title, {owned.section}, {}};
            for (auto& match : page.searchMatches(trimmed)) {
                found.push_back(
                    SettingsSearchResult{destination.id, destination.title, destination.parentTitle,
                                         std::move(match.sectionTitle), std::move(match.rowLabel),
                                         owned.extensionID, std::move(match.rowKey)});
            }
        }
    }
    return found;
}

} // namespace vorlane
