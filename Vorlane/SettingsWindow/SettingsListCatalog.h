// The lists the settings window knows: for each list view key a page names, the closures that
// feed its rows from the program's settings actions and carry its writes back, with the entries
// of each row's menu. A key outside the catalogue has no list, and its row shows its label.
#pragma once

#include "Hosting/Media/AssetLibraryText.h"
#include "Vorlane/SettingsWindow/SettingsControlFactory.h"
#include "Vorlane/SettingsWindow/SettingsHostActions.h"
#include "Vorlane/SettingsWindow/SettingsListHost.h"
#include "Vorlane/SettingsWindow/SettingsListView.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

namespace SettingsListCatalog {

inline constexpr std::string_view sectionOverviewKey = "sectionOverview";
inline constexpr std::string_view compactionStrategyListKey = "compactionStrategyList";
inline constexpr std::string_view focusExclusionListKey = "focusExclusionList";
inline constexpr std::string_view installedExtensionListKey = "installedExtensionList";
inline constexpr std::string_view userGroupSettingsListKey = "userGroupSettingsList";
inline constexpr std::string_view assetLibraryListKey = AssetLibraryText::listViewKey;

// The planted fault of the catalogue: the installed extensions' list loses its last row.
inline constexpr std::string_view dropsAnExtensionRowFault = "settings-list-drops-an-extension-row";
// Another: a saved group's surface choice is stored for every saved group, not that one alone.
inline constexpr std::string_view choiceForEveryGroupFault = "group-surface-choice-every-group";

// The six keys, in the order they are compared.
const std::vector<std::string_view>& keys();

// The controls of that list, or none for a key outside the six. Every closure reads and writes
// through its own copy of `actions`; the extension rows' menus reach `listHost`, held weakly,
// and have no entries without it.
std::optional<SettingsListView::Controls> controls(std::string_view key,
                                                   const SettingsHostActions& actions,
                                                   std::weak_ptr<SettingsListHost> listHost);

// What the window hands its page renderer for list rows: a new list view of the declaration over
// its catalogue controls, or none for a key outside the catalogue and once `listHost` is gone.
SettingsControlFactory::ListViewMaker
listViewMaker(std::shared_ptr<const SettingsHostActions> actions,
              std::weak_ptr<SettingsListHost> listHost);

} // namespace SettingsListCatalog

} // namespace vorlane
