// The settings search check: over a settings model of built-in extensions loaded into registries
// of its own (no bar), every row a destination presents must be found by its label, a two-word
// phrase of its caption must find it, three terms of a bar without a surface must find the
// Background row, and blank queries must find nothing. Then a settings window made over the same
// model (never shown) is searched as a user searches it: each destination's first presented row
// opened from the results, its last one clicked, and the keyboard's Down, Return and Escape in the
// field and in the result list; each must land on its page, selected in the sidebar, with its
// control scrolled into view and holding the keyboard focus. One synchronous pass that ends the
// process.
#pragma once

#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Engine/Configuration/SettingsRow.h"
#include "Engine/Extensions/ExtensionCandidate.h"
#include "Hosting/Settings/OwnedSettingsSection.h"
#include "Hosting/Settings/SettingsHostModel.h"
#include "Hosting/Settings/SettingsRenderedDestination.h"
#include "Probes/Kit/ProbeRun.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view settingsSearchVariable = "VORLANE_PROBE_SEARCH";
inline constexpr std::string_view settingsSearchDirVariable = "VORLANE_PROBE_SEARCH_DIR";

// The eight built-ins the check loads, in order, each made anew: the bar's look (over the
// fixture's chrome configuration), the window switcher, the background, previews, the regions
// layout, crowding, grouping and manual groups, under identifiers of the check's own.
std::vector<ExtensionCandidate> settingsProbeCandidates();
// Loads every candidate into fresh registries of the check's own (whatever each load answers),
// their commands under `commandPrefix`, and keeps only the settings panes they declared.
std::shared_ptr<const DeclaredSettingsPaneRegistry>
loadSettingsProbeRegistries(std::string_view commandPrefix = "probe");
// A settings model over those panes (their commands under `commandPrefix`) and the window's own
// pages made over inert answers, every setting read as absent so each row shows its declared
// default and the search leaves out the rows a condition hides at those defaults.
std::shared_ptr<const SettingsHostModel>
makeStandaloneSettingsModel(std::string_view commandPrefix = "probe");

// The identifiers of every destination of the model.
std::set<std::string> presentedDestinationIDs(const SettingsHostModel& model);
// Whether the row is declared but kept off its destination's page by its condition, every
// setting at its declared default (those of the destination's gate context when it has one).
bool isRowWithdrawn(const SettingsRow& row, const SettingsRenderedDestination& destination);

// A row a check searches for, with the section (and its owner) that holds it.
struct SettingsSearchTarget {
    OwnedSettingsSection section;
    SettingsRow row;
};
// The first and the last row of the destination that is not withdrawn, sections and their rows
// in order; none when every row is withdrawn.
std::optional<SettingsSearchTarget>
firstPresentedRow(const SettingsRenderedDestination& destination);
std::optional<SettingsSearchTarget>
lastPresentedRow(const SettingsRenderedDestination& destination);
// Whether the result names the target's row: its destination, its section's owner and its key.
bool matchesSearchTarget(const SettingsSearchResult& result,
                         const SettingsRenderedDestination& destination,
                         const SettingsSearchTarget& target);

// The phrase a caption is searched by: on its first non-empty line, the first word of four or
// more characters and the word after it, joined by one space; none without such a pair, or when
// the line does not hold the pair so joined.
std::optional<std::string> captionSearchPhrase(const std::string& caption);

void runSettingsSearchProbe(const ProbeRun& run);

} // namespace vorlane::probes
