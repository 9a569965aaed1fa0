// Interim: the few shared step history routines these probes use, until the shared ones land.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Settings/BarStepEntries.h"
#include "Platform/UI/Menus.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
// Forward declarations are enough here because the routines below take the bar by reference and
// hand out the undo stack by pointer.
class BarController;
class SettingsUndoStack;
} // namespace vorlane

namespace vorlane::probes {

inline constexpr auto historySettleWait = std::chrono::milliseconds(900);

std::string quotedListForm(const std::vector<std::string>& texts);
std::vector<std::string> renderedIdentityTexts(const BarController& bar);
std::optional<ItemIdentity> fixtureIdentity(const std::string& name, const BarController& bar);
// The pointer is to a const stack, so a probe can read the history through it but cannot step it.
const SettingsUndoStack* barUndoStack(const BarController& bar);
std::optional<std::string> barSettingValue(const BarController& bar, const std::string& owner,
                                           const std::string& key);
// Unlike the readers above, this takes the bar as non-const, so a caller holding only a const bar
// cannot build the menu items.
std::vector<platform::MenuItem> barStepMenuItems(BarStepMenuSurface surface, BarController& bar);
void performMenuItem(const platform::MenuItem& item);
std::vector<std::string> menuItemTitles(const std::vector<platform::MenuItem>& items);

} // namespace vorlane::probes
