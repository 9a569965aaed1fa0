// How the bar's own settings page is split into subpages: the six parts in their order, every key
// kept and none bound twice, the size keys on one part, nothing of the bar's shown on another
// destination, a search landing inside the page, no part empty, a withheld part coming back when
// the bar hides itself, and a picture of the sidebar and of every part. The bar's built-in
// extensions load into registries of the probe's own; nothing is shown on screen.
#pragma once

#include "Engine/Configuration/SettingsSection.h"
#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view subpagesVariable = "VORLANE_PROBE_SUBPAGES";
inline constexpr std::string_view subpagesFolderVariable = "VORLANE_PROBE_SUBPAGES_DIR";

// The keys every row of every section binds, sections and rows in order; duplicates stay.
std::vector<std::string> subpageSectionKeys(const std::vector<SettingsSection>& sections);

// True when every crumb begins with the page title and " > " (true for none).
bool crumbsLieUnder(const std::vector<std::string>& crumbs, const std::string& pageTitle);

// "subpages-part-" + the title lowercased, every space and every "/" a "-", + ".png".
std::string subpagePartFileName(const std::string& title);

// Runs every step and ends the process (0 or 1). Main thread only.
void runSettingsSubpageProbe(const ProbeRun& run);

} // namespace vorlane::probes
