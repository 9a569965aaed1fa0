// A page of the settings window's sidebar: titled sections of rows, optional subpages (one level
// deep), and the text search the settings window's search field is built on.
#pragma once

#include "Engine/Configuration/SettingsSection.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct SettingsSubpage {
    std::string id;
    std::string title;
    std::vector<SettingsSection> sections;

    bool operator==(const SettingsSubpage&) const = default;
};

// One row found by a search, reported under its page even when it stands in a subpage.
struct SettingsSearchMatch {
    std::string pageID;
    std::string sectionTitle;
    std::string rowLabel; // the row's label as written
    std::string rowKey;

    bool operator==(const SettingsSearchMatch&) const = default;
};

// A search query folded once, matching rows the way SettingsPage::searchMatches does, for
// callers that search many rows without gathering them into a page.
class SettingsRowMatcher {
public:
    explicit SettingsRowMatcher(std::string_view query);

    // Whether the row's label, one of its keywords or its caption contains the query; every row
    // matches the empty query.
    bool matches(const SettingsRow& row) const;

private:
    bool everyRow_;
    std::string foldedQuery_;
};

// Page and subpage identifiers are chosen by their declarer and not checked for uniqueness.
struct SettingsPage {
    std::string id;
    std::string title;
    std::vector<SettingsSection> sections;
    std::vector<SettingsSubpage> subpages;

    // The page's own sections, then each subpage's sections, in order.
    std::vector<SettingsSection> allSections() const;

    // Every row of allSections() whose label, one of whose keywords, or whose caption contains
    // the query, in row order; an empty query matches every row. Matching ignores letter case
    // (full Unicode lower-casing) and treats canonically equivalent spellings as equal; the query
    // is one piece of text, blanks included, neither trimmed nor split into words. Visibility
    // conditions play no part, and nothing is ranked, limited or de-duplicated.
    std::vector<SettingsSearchMatch> searchMatches(std::string_view query) const;

    bool operator==(const SettingsPage&) const = default;
};

} // namespace vorlane
