// Flattening a settings page and searching its rows.
#include "Engine/Configuration/SettingsPage.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Text/UnicodeText.h"

#include <algorithm>

namespace vorlane {

namespace {

// The form texts are compared in: lower-cased, then composed, so that a substring test on the
// bytes treats a precomposed letter and a letter with a combining mark alike.
std::string searchForm(std::string_view text) {
    return platform::nfc(platform::lowercased(text));
}

bool contains(std::string_view text, const std::string& foldedQuery) {
    return searchForm(text).find(foldedQuery) != std::string::npos;
}

bool rowMatches(const SettingsRow& row, const std::string& foldedQuery) {
    if (contains(row.searchLabel(), foldedQuery)) {
        return true;
    }
    const auto& keywords = row.searchKeywords();
    if (std::any_of(keywords.begin(), keywords.end(),
                    [&](const std::string& keyword) { return contains(keyword, foldedQuery); })) {
        return true;
    }
    if (platform::plantedFault("settings-search-ignores-captions")) {
        return false;
    }
    const auto& caption = row.searchCaption();
    return caption && contains(*caption, foldedQuery);
}

} // namespace

SettingsRowMatcher::SettingsRowMatcher(std::string_view query)
    : everyRow_(query.empty()), foldedQuery_(everyRow_ ? std::string() : searchForm(query)) {}

bool SettingsRowMatcher::matches(const SettingsRow& row) const {
    return everyRow_ || rowMatches(row, foldedQuery_);
}

std::vector<SettingsSection> SettingsPage::allSections() const {
    std::vector<SettingsSection> all = sections;
    for (const auto& subpage : subpages) {
        all.insert(all.end(), subpage.sections.begin(), subpage.sections.end());
    }
    return all;
}

std::vector<SettingsSearchMatch> SettingsPage::searchMatches(std::string_view query) const {
    const SettingsRowMatcher matcher(query);
    std::vector<SettingsSearchMatch> matches;
    const auto searchSection = [&](const SettingsSection& section) {
        for (const auto& row : section.rows) {
            if (matcher.matches(row)) {
                matches.push_back({id, section.title, row.searchLabel(), row.rowKey()});
            }
        }
    };
    // The same order as allSections(), without copying the sections.
    for (const auto& section : sections) {
        searchSection(section);
    }
    for (const auto& subpage : subpages) {
        for (const auto& section : subpage.sections) {
            searchSection(section);
        }
    }
    return matches;
}

} // namespace vorlane
