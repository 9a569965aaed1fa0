// The History page's declaration and its rows.
#include "Hosting/History/HistoryPage.h"

#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Configuration/SettingsRow.h"
#include "Hosting/History/HistoryDiff.h"
#include "Platform/Text/UnicodeText.h"

#include <algorithm>
#include <set>

namespace vorlane {

namespace {

// Declares the settings page as two custom-view rows and turns history entries into the text of
// the version list. For each entry, rows() picks a caption by kind: an automatic version has its
// summary labels renamed by areaName, an imported one has its applied parts matched against the
// catalog. Both lists end in joined(). The code here keeps no state between calls, so a row
// follows from the arguments alone, except for the time text, which depends on the current time
// zone.
SettingsSection customSection(std::string title, std::string_view key, std::string label,
                              std::vector<std::string> keywords, std::string caption,
                              bool carriesOwnLabel) {
    SettingsCustomViewKey view;
    view.key = std::string(key);
    view.label = std::move(label);
    view.keywords = std::move(keywords);
    view.caption = std::move(caption);
    view.carriesOwnLabel = carriesOwnLabel;
    return SettingsSection{std::move(title), {SettingsRow::custom(std::move(view))}};
}

// The first user-perceived character upper-cased, the rest unchanged.
std::string capitalised(const std::string& label) {
    // The cut uses the byte length of the prefix before upper-casing, so a capital that takes a
    // different number of bytes neither drops nor repeats any of the rest.
    const std::string first = platform::graphemePrefix(label, 1);
    return platform::uppercased(first) + label.substr(first.size());
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += names[i];
    }
    return text;
}

// An area of the configuration in the words a person reads: the bar's look is "Bar" however it
// is stored, and the panel beside an item is its hover panel.
std::string areaName(const std::string& label) {
    if (label == "chrome" || label == "chrome strategy") {
        return "Bar";
    }
    if (label == "tower") {
        return "Hover panel";
    }
    return capitalised(label);
}

// What changed against the version before, by the areas its summary names.
std::string automaticCaption(const std::vector<std::string>& summary) {
    // The label counts as a first version only when it stands alone; next to other labels it goes
    // through the loop below as an ordinary area name.
    if (summary.size() == 1 && summary[0] == HistoryDiff::initialSnapshotLabel) {
        return std::string(HistoryPageProjection::initialSnapshotCaption);
    }
    if (summary.empty()) {
        return std::string(HistoryPageProjection::noSettingChangedCaption);
    }
    std::vector<std::string> names;
    for (const auto& label : summary) {
        auto name = areaName(label);
        // Duplicates are looked for after renaming, since different labels can share a name:
        // "chrome", "tower", "chrome strategy" gives "Bar, Hover panel". The first occurrence
        // fixes the position.
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(std::move(name));
        }
    }
    return joined(names);
}

// Works in two passes: the first sorts the applied parts into ids the catalog knows and titles it
// doesn't, the second walks the catalog so that known parts come out in its order rather than in
// the order applied.
std::string importedCaption(const std::vector<PresetCarriedPart>& applied,
                            const std::vector<HistoryPageProjection::PartName>& parts) {
    const auto known = [&](const std::string& id) {
        return std::any_of(parts.begin(), parts.end(),
                           [&](const auto& part) { return part.id == id; });
    };
    std::set<std::string> knownIDs;
    std::vector<std::string> unknownTitles;
    for (const auto& part : applied) {
        if (known(part.id)) {
            knownIDs.insert(part.id);
        } else {
            // Unknown parts keep the order in which they were applied, and a title that occurs
            // twice is listed twice, unlike a known id, which the set holds once.
            unknownTitles.push_back(part.authorTitle);
        }
    }
    std::vector<std::string> names;
    for (const auto& part : parts) {
        if (!knownIDs.contains(part.id)) {
            continue;
        }
        // A part titled "Colours" under the parent "Bar" reads "Bar > Colours"; a missing or empty
        // parent title leaves the part's title alone, without a stray separator.
        if (part.parentTitle && !part.parentTitle->empty()) {
            names.push_back(*part.parentTitle + " > " + part.title);
        } else {
            names.push_back(part.title);
        }
        // A catalog naming an id twice names it once.
        knownIDs.erase(part.id);
    }
    names.insert(names.end(), unknownTitles.begin(), unknownTitles.end());
    // With no names the caption stands bare, without a colon; otherwise the same constant serves
    // as the prefix of the list.
    if (names.empty()) {
        return std::string(HistoryPageProjection::loadedNothingCaption);
    }
    return std::string(HistoryPageProjection::loadedNothingCaption) + ": " + joined(names);
}

} // namespace

SettingsPage HistoryPage::page() {
    SettingsPage page;
    page.id = std::string(pageID);
    page.title = std::string(title);
    page.sections.push_back(customSection(
        "Versions", listViewKey, "Versions",
        {"history", "version", "retained", "snapshot", "apply", "preview", "revert", "undo"},
        "Select a version to preview it on the bar, then Apply to keep it or Cancel to back out.",
        true));
    page.sections.push_back(customSection(
        "Retention", retentionCapViewKey, "Keep automatic snapshots",
        {"history", "snapshot", "version", "retention", "cap", "undo"},
        "How many automatic versions of your configuration to keep before the oldest is dropped.",
        false));
    return page;
}

std::string HistoryPageProjection::timestampText(StoredDate date) {
    return localMinuteText(date);
}

std::vector<HistoryPageProjection::Row>
HistoryPageProjection::rows(const std::vector<HistoryEntry>& entries,
                            const std::optional<std::string>& runningBuild,
                            const std::vector<PartName>& parts) {
    std::vector<Row> rows;
    rows.reserve(entries.size());
    for (const auto& entry : entries) {
        Row row;
        row.id = entry.id;
        row.caption = entry.kind == HistoryEntryKind::automatic
                          ? automaticCaption(entry.diffSummary)
                          : importedCaption(entry.appliedParts, parts);
        row.timestampText = timestampText(entry.timestamp);
        // Both builds must be known and differ for a badge to appear: an entry without a stamp, or
        // a caller that passes no running build, gets none.
        if (entry.writtenByBuild && runningBuild && *entry.writtenByBuild != *runningBuild) {
            row.buildBadge = entry.writtenByBuild;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace vorlane
