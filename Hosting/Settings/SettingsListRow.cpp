/*
 * Turns several kinds of settings data into the common SettingsListRow through overloads of
 * listRow, and works out the new id order when a row is dragged. The functions keep no state; the
 * reorder function returns the new order and leaves applying it to the caller.
 */
#include "Hosting/Settings/SettingsListRow.h"

#include <algorithm>

namespace vorlane {

SettingsListTagTone tone(ExtensionStateChip chip) {
    switch (chip) {
    case ExtensionStateChip::active:
        return SettingsListTagTone::good;
    case ExtensionStateChip::quarantined:
    case ExtensionStateChip::failedToLoad:
    case ExtensionStateChip::notAnExtension:
        return SettingsListTagTone::attention;
    case ExtensionStateChip::awaitingConsent:
        return SettingsListTagTone::info;
    case ExtensionStateChip::disabled:
    case ExtensionStateChip::missingLocalization:
        return SettingsListTagTone::neutral;
    }
    // Reached only for a value outside the listed cases. With no default label, compilers can warn
    // when a new chip is left out of the switch.
    return SettingsListTagTone::neutral;
}

SettingsListRow listRow(const SectionOverviewRow& row) {
    return SettingsListRow{row.affinity, row.displayName, {}, row.provider, row.compacts, true};
}

SettingsListRow listRow(const InstalledExtension& extension) {
    std::optional<std::string> version;
    if (extension.version) {
        version = std::to_string(extension.version->major) + "." +
                  std::to_string(extension.version->minor) + "." +
                  std::to_string(extension.version->patch);
    }
    const auto chip = extension.chip();
    return SettingsListRow{
        extension.id,
        extension.name,
        {SettingsListTag{label(extension.badge()), SettingsListTagTone::neutral},
         SettingsListTag{label(chip), tone(chip)}},
        std::move(version),
        extension.isEnabled,
        extension.userMayDisable,
        extension.summary.empty() ? std::nullopt : std::optional<std::string>(extension.summary)};
}

SettingsListRow listRow(const CompactionStrategyRow& row) {
    return SettingsListRow{row.id, row.displayName, {}, std::nullopt, row.enabled, true};
}

SettingsListRow listRow(const GroupSettingsProjection::Row& row) {
    const std::string secondary =
        row.presentCount < 2
            ? std::string("elsewhere")
            : std::to_string(row.presentCount) + "/" + std::to_string(row.memberCount) + " here";
    return SettingsListRow{row.identityToken, row.name, {}, secondary, false, false};
}

// Returns nullopt for a moving row out of range and for a move that changes nothing.
std::optional<std::vector<std::string>>
SettingsListReorder::reorderedIDs(const std::vector<SettingsListRow>& rows, long long movingRow,
                                  long long toDropRow) {
    const auto count = static_cast<long long>(rows.size());
    if (movingRow < 0 || movingRow >= count) {
        return std::nullopt;
    }
    std::vector<std::string> before;
    before.reserve(rows.size());
    for (const auto& row : rows) {
        before.push_back(row.id);
    }
    auto after = before;
    // Taken as a copy, because the erase below would invalidate a reference.
    const auto moving = after[static_cast<std::size_t>(movingRow)];
    after.erase(after.begin() + static_cast<std::ptrdiff_t>(movingRow));
    // The drop row counts positions before the removal, so a move down shifts by one. In A, B, C,
    // moving row 0 to 2 gives B, A, C.
    long long position = movingRow < toDropRow ? toDropRow - 1 : toDropRow;
    // A drop row beyond either end lands at that end.
    position = std::clamp<long long>(position, 0, static_cast<long long>(after.size()));
    after.insert(after.begin() + static_cast<std::ptrdiff_t>(position), moving);
    if (after == before) {
        return std::nullopt;
    }
    return after;
}

} // namespace vorlane
