// The General page of the settings window: the program's own options (version and updates,
// start-up, system grants, keyboard access, the bar's step entries, item menus, the system dock,
// drop feedback, presets and resets, storage, quitting). Declarative: toggles and pickers bound
// to keys of the bag the window names as the page's owner, and custom rows naming a view key for
// which the window builds a control of its own.
#pragma once

#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Surface/GrantGateway.h"
#include "Hosting/Services/Grants.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::GeneralSettingsPage {

inline constexpr std::string_view pageID = "app.vorlane.general.page";
inline constexpr std::string_view buildStampViewKey = "generalBuildStamp";
inline constexpr std::string_view checkForUpdatesViewKey = "generalCheckForUpdates";
inline constexpr std::string_view automaticUpdateChecksViewKey = "generalAutomaticUpdateChecks";
inline constexpr std::string_view preReleaseChannelViewKey = "generalPreReleaseChannel";
inline constexpr std::string_view launchAtLoginViewKey = "generalLaunchAtLogin";
inline constexpr std::string_view reportDroppedSettingViewKey = "generalReportDroppedSetting";
inline constexpr std::string_view recoverLostConfigViewKey = "generalRecoverLostConfig";
inline constexpr std::string_view reportConfigRecoveryViewKey = "generalReportConfigRecovery";
inline constexpr std::string_view keyboardAccessViewKey = "generalKeyboardAccess";
inline constexpr std::string_view hideSystemDockViewKey = "generalHideSystemDock";
inline constexpr std::string_view activePresetViewKey = "generalActivePreset";
inline constexpr std::string_view savePresetViewKey = "generalSavePreset";
inline constexpr std::string_view sharedFileOpeningSelectionViewKey =
    "generalSharedFileOpeningSelection";
inline constexpr std::string_view explainSharedFileViewKey = "generalExplainSharedFile";
inline constexpr std::string_view loadPresetViewKey = "generalLoadPreset";
inline constexpr std::string_view importReviewDetailViewKey = "generalImportReviewDetail";
inline constexpr std::string_view resetArrangementViewKey = "generalResetArrangement";
inline constexpr std::string_view resetAllSettingsViewKey = "generalResetAllSettings";
inline constexpr std::string_view reclaimUnusedMediaViewKey = "generalReclaimUnusedMedia";
inline constexpr std::string_view reclaimUnusedMediaAutomaticViewKey =
    "generalReclaimUnusedMediaAutomatic";
inline constexpr std::string_view quitViewKey = "generalQuit";
// Each ends in one ellipsis character (U+2026).
inline constexpr std::string_view resetArrangementLabel = "Reset Arrangement\u2026";
inline constexpr std::string_view resetAllSettingsLabel = "Reset All Settings\u2026";
inline constexpr std::string_view permissionViewKeyPrefix = "generalPermission.";

// The page "General" with its twelve sections in order (Version, Startup, Permissions, Keyboard,
// Undo, Item Menu, An Application's Own Commands, System Dock, Drop Target, Presets, Storage,
// Quit), the Permissions section holding one row per grant given (none for an empty list).
// `itemMenuRows` are the toggles the item-menu row generator makes for the rows items' menus
// offer; they go into "Item Menu" unchanged. Without a running version the update row's caption
// begins "Version unavailable". A desktop without grants to give or without a system dock gets
// the page without the section of that facility, since its rows would change nothing there.
struct DesktopFacilities {
    bool asksForGrants = true;
    bool hasSystemDock = true;
};
SettingsPage page(const std::vector<PermissionRow>& permissions,
                  const std::optional<std::string>& runningVersion,
                  const std::vector<SettingsRow>& itemMenuRows, DesktopFacilities desktop = {});

// "generalPermission." and the grant's name: "axTrust" or "screenCapture".
std::string permissionViewKey(GrantKind kind);
// The grant a permission row's view key names; nullopt for any other text (names compare exactly).
std::optional<GrantKind> grantKind(std::string_view viewKey);

} // namespace vorlane::GeneralSettingsPage
