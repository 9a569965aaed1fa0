/*
 * Builds the page's declaration afresh at each call: one section with one list, whose texts are
 * fixed and whose search keywords take in the caller's names. No extension rows are filled in
 * here; the list's key is what ties it to them.
 */
#include "Hosting/Extensions/ExtensionsManagerPage.h"

#include <string>

namespace vorlane::ExtensionsManagerSettingsPage {

SettingsPage page(const std::vector<std::string>& listedNames) {
    SettingsList installed;
    installed.key = std::string(listViewKey);
    installed.label = "Installed extensions";
    installed.keywords = {"extension", "install", "enable",   "disable", "remove",  "consent",
                          "trust",     "signed",  "unsigned", "review",  "awaiting"};
    // Added after the eleven fixed words, with no check for duplicates: {"Clock"} makes "Clock"
    // the twelfth keyword.
    installed.keywords.insert(installed.keywords.end(), listedNames.begin(), listedNames.end());
    installed.caption =
        "Extensions you have installed. An unsigned one waits here for your review.";
    installed.reorders = false;
    installed.toggleLabel = "Enable this extension";
    installed.toggleColumnTitle = "Enabled";
    installed.toggleHelp = "Turn the extension off to stop it loading, without removing it.";
    installed.rowMenuLabel = "More actions";
    return SettingsPage{std::string(pageID),
                        "Extensions",
                        {SettingsSection{"Installed", {SettingsRow::list(std::move(installed))}}},
                        {}};
}

} // namespace vorlane::ExtensionsManagerSettingsPage
