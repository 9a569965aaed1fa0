// One page or subpage as the settings window renders it: what the part catalog of shared
// configuration files is derived from.
#pragma once

#include "Hosting/SharedConfiguration/OwnedSettingsSection.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlane {

struct SettingsRenderedDestination {
    std::string id;
    std::string title;
    // The parent page's title, for a subpage.
    std::optional<std::string> parentTitle;
    // The sections shown, in order.
    std::vector<OwnedSettingsSection> sections;
    // Further sections the destination carries only for its visibility gates.
    std::vector<OwnedSettingsSection> gateContextSections;

    bool operator==(const SettingsRenderedDestination&) const = default;
};

} // namespace vorlane
