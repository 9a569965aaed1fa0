// The item menu's application entries, against the running fixture player: its own commands
// (its desktop entry's actions, pressed through its menu bar) appear flat after the bar's own
// rows, read the same through the shared application trait, run when chosen, are learned once
// and then drawn from the stored shape without asking the application again, leave an
// unreachable source's menu with the bar's rows alone and fast, follow the show choice, and drop
// a row repeating a title the bar already shows for the application while that choice is on.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view applicationMenuEntriesVariable =
    "VORLANE_PROBE_APPLICATION_MENU_ENTRIES";

// The judgements over an item menu's rows (their titles in order, a divider's empty), pure so
// that they read the same on every stage.
namespace ApplicationMenuEntryChecks {

inline constexpr std::string_view baselineTitle = "Vorlane Baseline";

// The baseline first, "Play" or "Pause", "Next" and "Previous".
bool ownEntriesAppear(const std::vector<std::string>& rows);
// No row carries one of the menu bar's own menu titles or the player's name.
bool readsFlat(const std::vector<std::string>& rows, const std::string& playerName);
// Neither the first menu of the menu bar nor any of its items shows among the rows.
bool systemMenuStaysOut(const std::vector<std::string>& rows, const std::string& menuTitle,
                        const std::vector<std::string>& menuItems);
// Exactly the baseline row.
bool onlyBaseline(const std::vector<std::string>& rows);
bool contains(const std::vector<std::string>& rows, std::string_view title);

// How two readings that may be absent compare: both absent measure nothing.
enum class Comparison { same, different, nothingRead };
Comparison compare(const std::optional<std::vector<std::string>>& first,
                   const std::optional<std::vector<std::string>>& second);
Comparison compare(std::optional<int> first, std::optional<int> second);

} // namespace ApplicationMenuEntryChecks

// The probe's entry: starts the run on the main executor; the run ends the process.
void runApplicationMenuEntriesProbe(const ProbeRun& run);

} // namespace vorlane::probes
