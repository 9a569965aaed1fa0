// The settings search: the rows of the rendered destinations whose label, keywords or caption
// contain the query, in the sidebar's order, without scoring.
#pragma once

#include "Hosting/Settings/SettingsRenderedDestination.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct SettingsSearchResult {
    std::string destinationID;
    std::string destinationTitle;
    std::optional<std::string> parentTitle;
    std::string sectionTitle;
    std::string rowLabel;
    std::string extensionID; // the owner of the row's section
    std::string rowKey;

    // The parent title (when there is one), the destination title, the section title and the
    // row label, joined with " > "; an empty section title keeps its place.
    std::string path() const;

    bool operator==(const SettingsSearchResult&) const = default;
};

namespace SettingsSearchIndex {

// The query trimmed of white space and line breaks at both ends; nothing for an empty remainder.
// Otherwise every row of every destination's sections (never its gate sections) that matches it
// as a settings page search does (letter case ignored, label, keywords or caption), destinations
// in list order, sections in page order, rows in section order: no scoring, no re-ordering, a
// row listed once per section holding it. Visibility is ignored.
std::vector<SettingsSearchResult>
results(std::string_view query, const std::vector<SettingsRenderedDestination>& destinations);

} // namespace SettingsSearchIndex

} // namespace vorlane
