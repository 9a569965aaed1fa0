// A settings section tagged with the extension whose settings bag its rows write, and pages made
// of such sections.
#pragma once

#include "Engine/Configuration/SettingsPage.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlane {

struct OwnedSettingsSection {
    std::string extensionID;
    SettingsSection section;

    bool operator==(const OwnedSettingsSection&) const = default;
};

namespace SettingsSectionOwnership {

// A page of that id and title holding the plain sections in order, without subpages.
SettingsPage page(const std::string& id, const std::string& title,
                  const std::vector<OwnedSettingsSection>& sections);

// The owner of the section at `ordinal`, which tells the page builder whose bag the rows of the
// n-th laid-out section write; nullopt for a negative ordinal or one past the end.
std::optional<std::string> extensionID(long long ordinal,
                                       const std::vector<OwnedSettingsSection>& sections);

} // namespace SettingsSectionOwnership

} // namespace vorlane
