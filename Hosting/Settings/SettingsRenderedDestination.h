// What the settings window's detail pane shows for one sidebar entry: a title, the extension
// page's title above a subpage's, and the sections to lay out, each tagged with its owner.
#pragma once

#include "Hosting/Settings/OwnedSettingsSection.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlane {

struct SettingsRenderedDestination {
    std::string id;
    std::string title;
    std::optional<std::string> parentTitle; // a subpage's extension page title
    std::vector<OwnedSettingsSection> sections;
    // A subpage's whole extension page (its sections and every subpage's), where the conditions
    // of the subpage's rows find the declared defaults of keys declared elsewhere on the page.
    std::optional<std::vector<OwnedSettingsSection>> gateContextSections;

    // The id, title and sections as a page.
    SettingsPage page() const;
    // The page in which visibility conditions look up declared defaults: the gate sections when
    // there are some, else the sections.
    SettingsPage gatePage() const;

    bool operator==(const SettingsRenderedDestination&) const = default;
};

} // namespace vorlane
