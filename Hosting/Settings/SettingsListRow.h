// What the settings window's one list view shows per row (title, tag chips, a secondary line and
// an on/off control), how each kind of listed thing becomes such a row, and how a drag inside a
// reorderable list becomes a new order of row ids.
#pragma once

#include "Hosting/Extensions/InstalledExtension.h"
#include "Hosting/Interaction/CompactionStrategyRegistry.h"
#include "Hosting/Interaction/GroupSettingsProjection.h"
#include "Hosting/Settings/SectionOverview.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// In listing order.
enum class SettingsListTagTone { neutral, good, info, attention };

struct SettingsListTag {
    std::string text;
    SettingsListTagTone tone = SettingsListTagTone::neutral;

    bool operator==(const SettingsListTag&) const = default;
};

struct SettingsListRow {
    std::string id; // stable, for reordering and row actions
    std::string title;
    std::vector<SettingsListTag> tags;
    std::optional<std::string> secondaryText;
    bool isOn = false;
    bool showsControl = false;
    // A line under the title saying what the row's thing does, so that rows of one title can be
    // told apart; none for no line.
    std::optional<std::string> summary;

    bool operator==(const SettingsListRow&) const = default;
};

// The tone of an extension's state chip: active good, quarantined and failures attention,
// awaiting consent info, the others neutral.
SettingsListTagTone tone(ExtensionStateChip chip);

// A section: its affinity, name and provider; on while it compacts.
SettingsListRow listRow(const SectionOverviewRow& row);
// A compaction strategy of the crowding list: on while enabled.
SettingsListRow listRow(const CompactionStrategyRow& row);
// A group the user made: no control; "elsewhere" when fewer than two members are on the bar,
// else "<present>/<members> here".
SettingsListRow listRow(const GroupSettingsProjection::Row& row);
// An extension: the trust badge and state chip as tags, the version as major.minor.patch, its
// enabled choice on a control shown only when the user may disable it, and its summary, when it
// has one, under its name.
SettingsListRow listRow(const InstalledExtension& extension);

namespace SettingsListReorder {

// The row ids after dragging the row at `movingRow` to the gap `toDropRow` (0 before the first
// row, the row count after the last); the gap is clamped into the list. nullopt for a moving
// index out of range and for a drag that changes nothing.
std::optional<std::vector<std::string>> reorderedIDs(const std::vector<SettingsListRow>& rows,
                                                     long long movingRow, long long toDropRow);

} // namespace SettingsListReorder

} // namespace vorlane
