// The views of the settings rows that name a view key instead of describing a control: the
// retained-version list and its retention cap, the badge corner wells, the bar media chooser, a
// shortcut recorder per declared command and the General page's controls. Every view reaches the
// program only through the host actions, which the factory copies into the closures it makes.
// A key it does not know gives no view, and the row then shows its label.
#pragma once

#include "Vorlane/SettingsWindow/SettingsGeneralHost.h"
#include "Vorlane/SettingsWindow/SettingsHostActions.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QPushButton;
class QWidget;

namespace vorlane::SettingsCustomViewFactory {

// What a view key asks for, in the order the keys are compared.
enum class ViewKind {
    historyList,
    historyRetentionCap,
    badgeCornerWells,
    mediaChooser,
    shortcutRecorder,
    buildStamp,
    checkForUpdates,
    automaticUpdateChecks,
    preReleaseChannel,
    launchAtLogin,
    reportDroppedSetting,
    recoverLostConfig,
    reportConfigRecovery,
    keyboardAccess,
    hideSystemDock,
    activePreset,
    savePreset,
    sharedFileOpeningSelection,
    importReviewDetail,
    explainSharedFile,
    loadPreset,
    reclaimUnusedMedia,
    reclaimUnusedMediaAutomatic,
    resetArrangement,
    resetAllSettings,
    quit,
    permissionRow,
    // No view: the row shows its label.
    none,
};

// A capture key names a recorder only for a command among the declared ones; any other capture
// key falls through to the General keys and names nothing.
ViewKind viewKind(const std::string& viewKey, const SettingsHostActions& actions);
// The General page's part of the dispatch.
ViewKind generalViewKind(const std::string& viewKey);

// Whether a key of that kind gives a view: every kind but none and the grant rows (this desktop
// gives no grant).
bool isDrawn(ViewKind kind);

// The view of the key, a parentless widget, or nullptr. The views hold the host weakly; they
// read and write setting values through `values` (unset: the actions' settings port). Main
// thread.
QWidget* makeView(const std::string& viewKey, const SettingsHostActions& actions,
                  const std::weak_ptr<SettingsGeneralHost>& host, SettingValues values = {});
// The General page's part of it, which `makeView` falls through to.
QWidget* makeGeneralControl(const std::string& viewKey, const SettingsHostActions& actions,
                            const std::weak_ptr<SettingsGeneralHost>& host);

// A push button running `action` when it fires, through a target the button keeps.
QPushButton* makePushButton(const std::string& title, std::function<void()> action);

// The background extension's row for the bar's media; it declares no key of its own yet.
inline constexpr std::string_view mediaChooserViewKey = "chooseMedia";
inline constexpr const char* buildTimeUnavailable = "Build time unavailable";

} // namespace vorlane::SettingsCustomViewFactory
