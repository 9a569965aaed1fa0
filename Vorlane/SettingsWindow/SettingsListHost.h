// What the installed extensions' row menus ask of the settings window: the consent review, the
// reveal of an extension's image in the file manager and the removal, each confirmed through the
// window's alerts. The window implements it; the extension alerts below do the work over the
// program's settings actions.
#pragma once

#include "Hosting/Settings/SettingsListRow.h"
#include "Vorlane/SettingsWindow/SettingsHostActions.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

namespace platform {
class AlertPresenter;
}

class SettingsListHost {
public:
    virtual ~SettingsListHost() = default;
    // Runs the consent review of that extension: the list's new rows, or none when nothing
    // changed.
    virtual std::optional<std::vector<SettingsListRow>> consentRow(const std::string& id) = 0;
    // Shows the extension's image in the file manager.
    virtual void revealRow(const std::string& id) = 0;
    // Runs the removal of that extension: the new rows, or none.
    virtual std::optional<std::vector<SettingsListRow>> removeRow(const std::string& id) = 0;
};

// What the extension alerts reach outside the settings actions.
struct SettingsListServices {
    // Runs the confirmations; without one nothing is confirmed and nothing changes.
    std::shared_ptr<platform::AlertPresenter> alerts;
    // Brings the settings window to the front before an alert runs.
    std::function<void()> bringToFront;
    // Shows the file manager with that file selected.
    std::function<void(const std::string& path)> revealFile;
};

namespace SettingsExtensionAlerts {

// Each finds the extension first (the first installed extension with that id) and does nothing
// without one. Consent and removal ask first, the confirming button second; on confirmation they
// act through the actions and answer every installed extension's row read again. Cancel answers
// none and leaves everything as it was.
std::optional<std::vector<SettingsListRow>> consent(const SettingsHostActions& actions,
                                                    const SettingsListServices& services,
                                                    const std::string& id);
void reveal(const SettingsHostActions& actions, const SettingsListServices& services,
            const std::string& id);
std::optional<std::vector<SettingsListRow>> remove(const SettingsHostActions& actions,
                                                   const SettingsListServices& services,
                                                   const std::string& id);

} // namespace SettingsExtensionAlerts

} // namespace vorlane
