// What the load step check computes from its readings: the values it moves away from the file it
// then loads, the values two readings of the live configuration disagree on, the parts a set of
// moved values falls under, the captions parts are named by, and how two step names compare.
// Pure: no bar, no store.
#pragma once

#include "Hosting/History/HistoryEntry.h"
#include "Hosting/Settings/SettingsField.h"
#include "Hosting/SharedConfiguration/SharedConfigPart.h"
#include "Probes/SharedConfig/PartialImportHelpers.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes::loadstep {

// One planned change of a setting: the value it holds when planned and the one the file carries.
struct PlannedMove {
    SettingsField field;
    std::string current;
    std::string target;
    bool operator==(const PlannedMove&) const = default;
};

// The chrome owner, and the chrome values moved with their targets, in plan order.
inline constexpr std::string_view chromeOwner = "app.vorlane.chrome";
struct ChromeTarget {
    std::string_view key;
    std::string_view target;
};
inline constexpr ChromeTarget chromeTargets[] = {
    {"icon-size", "44"},        {"end-pad", "7"},    {"cross-pad", "9"},
    {"corner-roundness", "35"}, {"edge-inset", "6"}, {"item-gap-modifier", "40"},
};
// The keys that show the step entries on the bar's own menu; never flipped, so the menu keeps
// them.
inline constexpr std::string_view stepEntryKeys[] = {"barStepShowBack", "barStepShowForward"};

using SettingReader = std::function<std::optional<std::string>(const SettingsField& field)>;

// The moves, in order: each chrome target whose key holds a value other than its target; then,
// for each part holding none of the fields moved so far, its first field (step entry keys left
// out) holding "true" or "false", flipped.
std::vector<PlannedMove> plannedMoves(const SettingReader& read,
                                      const std::vector<SharedConfigPart>& parts);

// "<key> <current>-><target>" for each move.
std::vector<std::string> plannedMoveTexts(const std::vector<PlannedMove>& moves);

// The map's text for the field, "unset" when it holds none.
std::string valueTextOr(const SettingsValueTexts& values, const SettingsField& field);
// The fields whose texts differ between the maps (in one only, or in both with other texts),
// sorted by owner then key, each "<owner>/<key>: <a> vs <b>", "unset" for a missing one.
std::vector<std::string> differingValues(const SettingsValueTexts& a, const SettingsValueTexts& b);

// The titles of the parts, in catalog order, with at least one field among `moved`.
std::vector<std::string> touchedPartTitles(const std::vector<SettingsField>& moved,
                                           const std::vector<SharedConfigPart>& parts);

// A part's caption: "<parent> > <title>" under a parent, the title alone otherwise.
std::string partCaption(const SharedConfigPart& part);
// For each id in order, the caption of the first part with that id; ids no part has are left
// out.
std::vector<std::string> partCaptions(const std::vector<std::string>& ids,
                                      const std::vector<SharedConfigPart>& parts);
// The parts with "Renamed " before each title, ids, parents and fields as they were.
std::vector<SharedConfigPart> retitledParts(std::vector<SharedConfigPart> parts);

// Two step names are the same step: both absent, or both present and equal.
bool sameStepName(const std::optional<std::string>& a, const std::optional<std::string>& b);
// The name as a detail writes it, "none" when absent.
std::string stepNameText(const std::optional<std::string>& name);

// The ids of the parts the version names as applied, in its order.
std::vector<std::string> appliedPartIDs(const HistoryEntry& entry);
// The last entry of that kind; none without one.
std::optional<HistoryEntry> lastOfKind(const std::vector<HistoryEntry>& entries,
                                       HistoryEntryKind kind);

// The texts sorted ascending.
std::vector<std::string> sortedTexts(std::vector<std::string> texts);
// Whether the text holds every one of the texts (true for none).
bool containsEvery(std::string_view text, const std::vector<std::string>& texts);

} // namespace vorlane::probes::loadstep
