/*
 * Runs the consent, reveal and removal actions of the installed extensions' row menus. Each action
 * looks the extension up by id first, and consent and removal then put a warning alert before the
 * user. Only a confirmed alert leads to a call on the extensions port, after which the rows are
 * read again from that port and answered. An empty optional tells the caller that nothing was done
 * and its rows can stay.
 */
#include "Vorlane/SettingsWindow/SettingsListHost.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Alerts.h"

#include <algorithm>

namespace vorlane::SettingsExtensionAlerts {

namespace {

// Answers a copy, because the list it searches is a local that ends with this call. The copy also
// keeps the name at hand while an alert runs.
std::optional<InstalledExtension> findExtension(const SettingsHostActions& actions,
                                                const std::string& id) {
    const auto installed = actions.ports.extensionsOrNone().installedExtensions();
    const auto found = std::find_if(installed.begin(), installed.end(),
                                    [&](const InstalledExtension& each) { return each.id == id; });
    return found == installed.end() ? std::nullopt : std::optional<InstalledExtension>(*found);
}

std::vector<SettingsListRow> installedRows(const SettingsHostActions& actions) {
    std::vector<SettingsListRow> rows;
    for (const auto& extension : actions.ports.extensionsOrNone().installedExtensions()) {
        rows.push_back(listRow(extension));
    }
    return rows;
}

// Whether the user chose the confirming (second) button.
bool confirmed(const SettingsListServices& services, platform::Alert alert) {
    // Without a presenter the answer is a refusal, so a missing service can never consent or
    // delete.
    if (!services.alerts) {
        return false;
    }
    if (services.bringToFront) {
        services.bringToFront();
    }
    // The button is a zero-based index: Cancel is 0 and the confirming button 1. Both callers must
    // therefore list Cancel first.
    return services.alerts->runModal(alert).button == 1;
}

} // namespace

std::optional<std::vector<SettingsListRow>> consent(const SettingsHostActions& actions,
                                                    const SettingsListServices& services,
                                                    const std::string& id) {
    platform::assertMainThread("SettingsExtensionAlerts::consent");
    const auto extension = findExtension(actions, id);
    if (!extension) {
        return std::nullopt;
    }
    platform::Alert alert;
    alert.style = platform::AlertStyle::warning;
    alert.messageText = "Review and consent to \u201c" + extension->name + "\u201d?";
    alert.informativeText =
        "This extension is not signed. Its developer is not verified.\n\n"
        "It runs isolated from Vorlane. It reaches the system only through what Vorlane "
        "offers it.\n\n"
        "Vorlane takes no responsibility for it. You are consenting at your own risk.";
    alert.buttons = {platform::AlertButton{"Cancel"}, platform::AlertButton{"Consent"}};
    if (!confirmed(services, std::move(alert))) {
        return std::nullopt;
    }
    // The change comes before the rows are read, so the answer reflects it.
    actions.ports.extensionsOrNone().consentExtension(id);
    return installedRows(actions);
}

void reveal(const SettingsHostActions& actions, const SettingsListServices& services,
            const std::string& id) {
    platform::assertMainThread("SettingsExtensionAlerts::reveal");
    const auto extension = findExtension(actions, id);
    // An unknown id, an extension without an image path and a missing service each end here
    // silently.
    if (extension && extension->imageURL && services.revealFile) {
        services.revealFile(*extension->imageURL);
    }
}

std::optional<std::vector<SettingsListRow>> remove(const SettingsHostActions& actions,
                                                   const SettingsListServices& services,
                                                   const std::string& id) {
    platform::assertMainThread("SettingsExtensionAlerts::remove");
    const auto extension = findExtension(actions, id);
    if (!extension) {
        return std::nullopt;
    }
    platform::Alert alert;
    alert.style = platform::AlertStyle::warning;
    alert.messageText = "Remove \u201c" + extension->name + "\u201d?";
    alert.informativeText = "This deletes the extension from disk. You can install it again later.";
    alert.buttons = {platform::AlertButton{"Cancel"}, platform::AlertButton{"Remove", true}};
    if (!confirmed(services, std::move(alert))) {
        return std::nullopt;
    }
    // Acts on the id and not on the copy found above, which served for the alert's text.
    actions.ports.extensionsOrNone().removeExtension(id);
    return installedRows(actions);
}

} // namespace vorlane::SettingsExtensionAlerts
