// A rendered destination whose sections are borrowed from the panes and host pages they come
// from, so that a search walks their rows without copying them. Used inside the settings model;
// whatever lends the sections outlives the view.
#pragma once

#include "Hosting/Settings/SettingsRenderedDestination.h"
#include "Hosting/Settings/SettingsSearchIndex.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct BorrowedSettingsSection {
    const std::string* extensionID;
    const SettingsSection* section;
};

struct SettingsDestinationView {
    std::string id;
    std::string title;
    std::optional<std::string> parentTitle;
    std::vector<BorrowedSettingsSection> sections;
    std::optional<std::vector<BorrowedSettingsSection>> gateContextSections;

    // The same destination owning copies of its sections.
    SettingsRenderedDestination materialized() const;
    // The sections conditions take declared defaults from.
    const std::vector<BorrowedSettingsSection>& gateSections() const {
        return gateContextSections ? *gateContextSections : sections;
    }
};

namespace SettingsSearchIndex {

// results(query, destinations) over borrowed destinations.
std::vector<SettingsSearchResult>
borrowedResults(std::string_view query, const std::vector<SettingsDestinationView>& destinations);

} // namespace SettingsSearchIndex

} // namespace vorlane
