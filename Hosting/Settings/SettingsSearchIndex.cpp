#include "Hosting/Settings/SettingsSearchIndex.h"

#include "Hosting/Settings/SettingsDestinationView.h"
#include "Platform/Text/UnicodeText.h"

namespace vorlane {

std::string SettingsSearchResult::path() const {
    std::string text;
    if (parentTitle) {
        text = *parentTitle + " > ";
    }
    return text + destinationTitle + " > " + sectionTitle + " > " + rowLabel;
}

namespace {

std::vector<BorrowedSettingsSection> borrowed(const std::vector<OwnedSettingsSection>& sections) {
    std::vector<BorrowedSettingsSection> result;
    result.reserve(sections.size());
    for (const auto& owned : sections) {
        result.push_back(BorrowedSettingsSection{&owned.extensionID, &owned.section});
    }
    return result;
}

std::vector<OwnedSettingsSection> copied(const std::vector<BorrowedSettingsSection>& sections) {
    std::vector<OwnedSettingsSection> result;
    result.reserve(sections.size());
    for (const auto& section : sections) {
        result.push_back(OwnedSettingsSection{*section.extensionID, *section.section});
    }
    return result;
}

} // namespace

SettingsRenderedDestination SettingsDestinationView::materialized() const {
    std::optional<std::vector<OwnedSettingsSection>> gate;
    if (gateContextSections) {
        gate = copied(*gateContextSections);
    }
    return SettingsRenderedDestination{id, title, parentTitle, copied(sections), std::move(gate)};
}

std::vector<SettingsSearchResult>
SettingsSearchIndex::borrowedResults(std::string_view query,
                                     const std::vector<SettingsDestinationView>& destinations) {
    const auto trimmed = platform::trimmingWhitespace(query);
    std::vector<SettingsSearchResult> found;
    if (trimmed.empty()) {
        return found;
    }
    // The same matching as a one-section page's search, without gathering each section into a
    // page of its own.
    const SettingsRowMatcher matcher(trimmed);
    for (const auto& destination : destinations) {
        for (const auto& borrowed : destination.sections) {
            for (const auto& row : borrowed.section->rows) {
                if (matcher.matches(row)) {
                    found.push_back(SettingsSearchResult{destination.id, destination.title,
                                                         destination.parentTitle,
                                                         borrowed.section->title, row.searchLabel(),
                                                         *borrowed.extensionID, row.rowKey()});
                }
            }
        }
    }
    return found;
}

std::vector<SettingsSearchResult>
SettingsSearchIndex::results(std::string_view query,
                             const std::vector<SettingsRenderedDestination>& destinations) {
    std::vector<SettingsDestinationView> views;
    views.reserve(destinations.size());
    for (const auto& destination : destinations) {
        views.push_back(SettingsDestinationView{destination.id, destination.title,
                                                destination.parentTitle,
                                                borrowed(destination.sections), std::nullopt});
    }
    return borrowedResults(query, views);
}

} // namespace vorlane
