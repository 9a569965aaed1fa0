// The Extensions page of the settings window as declared: one section, "Installed", holding the
// list of installed extensions whose rows and row verbs the settings window supplies under the
// list's key.
#pragma once

#include "Engine/Configuration/SettingsPage.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::ExtensionsManagerSettingsPage {

inline constexpr std::string_view pageID = "app.vorlane.extensions.page";
inline constexpr std::string_view listViewKey = "installedExtensionList";

// "Extensions", without subpages; its list neither reorders nor binds settings, and always shows.
// The names of the extensions listed are among the list's keywords, so that a search for an
// extension by its name finds the page that lists it.
SettingsPage page(const std::vector<std::string>& listedNames = {});

} // namespace vorlane::ExtensionsManagerSettingsPage
