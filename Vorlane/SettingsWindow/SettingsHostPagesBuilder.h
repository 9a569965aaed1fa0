// The program's own settings pages and the model the settings window shows: General, Badges,
// Extensions and History built from the settings actions, beside the pages extensions declare,
// with the grouping and badge extensions' panes folded into the host's Grouping and Badges pages.
#pragma once

#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Hosting/Settings/SettingsHostModel.h"
#include "Vorlane/SettingsWindow/SettingsHostActions.h"

#include <memory>
#include <string>
#include <vector>

namespace vorlane {

// The owner of the host pages' own settings: "app.vorlane.host".
const std::string& hostSettingsOwnerID();
// The extensions whose panes become part of the host's Grouping page, in order.
const std::vector<std::string>& mergedGroupingExtensionIDs();
// The extensions whose panes become part of the host's Badges page, in order.
const std::vector<std::string>& mergedBadgeExtensionIDs();

// "host.general", "host.badges", "host.extensions" and "host.history"; the build of each reads
// the actions afresh (its own copy of them) and answers none for any other id, and for Badges
// while no badge kind is registered. Main thread only.
SettingsHostPages makeSettingsHostPages(std::shared_ptr<const SettingsHostActions> actions);

// A new model over the declared panes and the host pages, reading current values through the
// settings port the actions carry. Nothing is shared between calls.
std::shared_ptr<const SettingsHostModel>
makeSettingsHostModel(std::shared_ptr<const DeclaredSettingsPaneRegistry> paneRegistry,
                      std::shared_ptr<const SettingsHostActions> actions);

} // namespace vorlane
