// The load step check's readings.
#include "Probes/SharedConfig/LoadStepReadings.h"

#include <algorithm>
#include <tuple>

namespace vorlane::probes::loadstep {

// Builds the list of changes in two passes, chrome targets first and then at most one flipped
// switch per part, reading current values through the given reader and writing nothing. Each move
// keeps the value read beside its target, so both ends of the change can be checked later.
std::vector<PlannedMove> plannedMoves(const SettingReader& read,
                                      const std::vector<SharedConfigPart>& parts) {
    std::vector<PlannedMove> moves;
    std::vector<SettingsField> touched;
    for (const auto& [key, target] : chromeTargets) {
        const SettingsField field{std::string(chromeOwner), std::string(key)};
        const auto current = read(field);
        // A field with no value, or one already at its target, gives no move, so every planned
        // move is a real change.
        if (current && *current != target) {
            moves.push_back({field, *current, std::string(target)});
            touched.push_back(field);
        }
    }
    for (const auto& part : parts) {
        // Touched grows as moves are added, so a part matching a field moved earlier, by the
        // chrome pass or by a previous part, is passed over instead of planning that field a
        // second time.
        if (bindsAnyField(part, touched)) {
            continue;
        }
        for (const auto& field : part.fields) {
            if (std::ranges::find(stepEntryKeys, field.key) != std::end(stepEntryKeys)) {
                continue;
            }
            const auto current = read(field);
            // Only the exact texts "true" and "false" can be flipped; a number, a name or a
            // missing value sends the search on to the part's next field.
            if (!current || (*current != "true" && *current != "false")) {
                continue;
            }
            moves.push_back({field, *current, *current == "true" ? "false" : "true"});
            touched.push_back(field);
            // One flip is enough for a part; a part with no switch to flip adds nothing.
            break;
        }
    }
    return moves;
}

std::vector<std::string> plannedMoveTexts(const std::vector<PlannedMove>& moves) {
    std::vector<std::string> texts;
    for (const auto& move : moves) {
        texts.push_back(move.field.key + " " + move.current + "->" + move.target);
    }
    return texts;
}

std::vector<std::string> differingValues(const SettingsValueTexts& a, const SettingsValueTexts& b) {
    std::vector<std::string> lines;
    for (const auto& field : movedFields(a, b)) {
        lines.push_back(fieldName(field) + ": " + valueTextOr(a, field) + " vs " +
                        valueTextOr(b, field));
    }
    return lines;
}

// A field missing from the map reads as "unset", so a difference line can show a value present on
// one side only, such as "true vs unset".
std::string valueTextOr(const SettingsValueTexts& values, const SettingsField& field) {
    const auto found = values.find(field);
    return found == values.end() ? std::string("unset") : found->second;
}

std::vector<std::string> touchedPartTitles(const std::vector<SettingsField>& moved,
                                           const std::vector<SharedConfigPart>& parts) {
    std::vector<std::string> titles;
    for (const auto& part : parts) {
        if (bindsAnyField(part, moved)) {
            titles.push_back(part.title);
        }
    }
    return titles;
}

// A missing or empty parent title leaves the bare title; parent "Bar" and title "Clock" give "Bar
// > Clock".
std::string partCaption(const SharedConfigPart& part) {
    return part.parentTitle && !part.parentTitle->empty() ? *part.parentTitle + " > " + part.title
                                                          : part.title;
}

// Captions follow the order of the ids, not of the parts. An id with no matching part is dropped,
// so the result can be shorter than the list passed in.
std::vector<std::string> partCaptions(const std::vector<std::string>& ids,
                                      const std::vector<SharedConfigPart>& parts) {
    std::vector<std::string> captions;
    for (const auto& id : ids) {
        const auto found = std::ranges::find_if(
            parts, [&](const SharedConfigPart& part) { return part.id == id; });
        if (found != parts.end()) {
            captions.push_back(partCaption(*found));
        }
    }
    return captions;
}

// Works on its own copy and changes titles only; ids stay as they were, so partCaptions still
// finds the renamed parts.
std::vector<SharedConfigPart> retitledParts(std::vector<SharedConfigPart> parts) {
    for (auto& part : parts) {
        part.title = "Renamed " + part.title;
    }
    return parts;
}

// Two missing names count as equal, but a missing name and an empty one do not.
bool sameStepName(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return a == b;
}

std::string stepNameText(const std::optional<std::string>& name) {
    return name.value_or("none");
}

std::vector<std::string> appliedPartIDs(const HistoryEntry& entry) {
    std::vector<std::string> ids;
    for (const auto& part : entry.appliedParts) {
        ids.push_back(part.id);
    }
    return ids;
}

// Walks from the back, so the entry nearest the end wins, and returns a copy that outlives the
// list.
std::optional<HistoryEntry> lastOfKind(const std::vector<HistoryEntry>& entries,
                                       HistoryEntryKind kind) {
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->kind == kind) {
            return *entry;
        }
    }
    return std::nullopt;
}

// Sorts a copy, letting lists be compared regardless of order; duplicates stay and still count.
std::vector<std::string> sortedTexts(std::vector<std::string> texts) {
    std::ranges::sort(texts);
    return texts;
}

// Plain substring search, in any order and with overlaps allowed; an empty list of texts gives
// true.
bool containsEvery(std::string_view text, const std::vector<std::string>& texts) {
    return std::ranges::all_of(
        texts, [&](const std::string& part) { return text.find(part) != std::string_view::npos; });
}

} // namespace vorlane::probes::loadstep
