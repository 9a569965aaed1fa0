// The History page of the settings window: its declaration (a list of retained versions and the
// retention control, both drawn by the window) and the projection of index entries into the
// list's rows.
#pragma once

#include "Engine/Configuration/SettingsPage.h"
#include "Hosting/History/HistoryEntry.h"
#include "Hosting/History/StoredDate.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

class HistoryPage final {
public:
    HistoryPage() = delete;

    static constexpr std::string_view pageID = "app.vorlane.history.page";
    static constexpr std::string_view title = "History";
    static constexpr std::string_view listViewKey = "historyList";
    static constexpr std::string_view retentionCapViewKey = "historyRetentionCap";

    // Two sections, "Versions" and "Retention", each one custom-view row without bindings; the
    // retention control reads and writes the cap preference.
    static SettingsPage page();
};

// Whether the bar's history can step back or forward from the shown version, and whether a
// version is being previewed.
struct HistoryStepPresentation {
    bool canStepBack = false;
    bool canStepForward = false;
    bool isActive = false;

    static HistoryStepPresentation unavailable() { return {}; }

    bool operator==(const HistoryStepPresentation&) const = default;
};

class HistoryPageProjection final {
public:
    HistoryPageProjection() = delete;

    static constexpr std::string_view initialSnapshotCaption = "Initial snapshot";
    static constexpr std::string_view noSettingChangedCaption = "No setting changed";
    static constexpr std::string_view loadedNothingCaption = "Loaded a preset";

    // One row of the version list.
    struct Row {
        std::string id;
        // What the version holds, in words.
        std::string caption;
        // The version's time as the user reads it, to the minute.
        std::string timestampText;
        // The build that wrote the version, when it is not the running one.
        std::optional<std::string> buildBadge;

        bool operator==(const Row&) const = default;
    };

    // A part of this machine's configuration as the part catalog names it.
    struct PartName {
        std::string id;
        std::string title;
        std::optional<std::string> parentTitle;
    };

    // "yyyy-MM-dd HH:mm" in the current time zone.
    static std::string timestampText(StoredDate date);

    // One row per entry, in the order given. Captions: an automatic version lists the areas its
    // summary names, each capitalised ("Initial snapshot" alone for a first version, "No setting
    // changed" for none); an imported one says "Loaded a preset", followed by the parts it
    // applied: those this machine knows by their titles in catalog order, then the others by
    // their authors' titles. The badge shows a build stamp other than the running build's.
    static std::vector<Row> rows(const std::vector<HistoryEntry>& entries,
                                 const std::optional<std::string>& runningBuild,
                                 const std::vector<PartName>& parts);

    // The same over the part catalog's own parts (anything with `id`, `title` and an optional
    // `parentTitle`).
    template <class Part>
    static std::vector<Row> rows(const std::vector<HistoryEntry>& entries,
                                 const std::optional<std::string>& runningBuild,
                                 const std::vector<Part>& parts) {
        std::vector<PartName> names;
        names.reserve(parts.size());
        for (const auto& part : parts) {
            names.push_back(PartName{part.id, part.title, part.parentTitle});
        }
        return rows(entries, runningBuild, names);
    }
};

} // namespace vorlane
