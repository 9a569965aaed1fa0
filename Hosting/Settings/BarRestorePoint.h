// What a settings step brings back beyond single settings: the bar's look (settings bags and the
// pinned material), its groups, and the per-item placement, membership and look overrides; and
// the two scopes a reset step clears.
#pragma once

#include "Engine/Configuration/BarMaterial.h"
#include "Engine/Configuration/PresetOverrideRecords.h"
#include "Engine/Configuration/SettingsBag.h"
#include "Sources/Composition/UserGroupRecord.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

struct BarLookRestore {
    // Owner identifier to its whole bag.
    std::map<std::string, SettingsBag> bags;
    // nullopt: no material was pinned, the materials settings decide.
    std::optional<BarMaterial> pinnedMaterial;

    bool operator==(const BarLookRestore&) const = default;
};

// A field left nullopt leaves that part of the bar alone; a present one, an empty list included,
// is restored as a whole.
struct BarRestorePoint {
    std::optional<BarLookRestore> look;
    std::optional<std::vector<UserGroupRecord>> roster;
    // The group store's change count when the roster was taken.
    std::optional<std::int64_t> rosterCaptureGeneration;
    std::optional<std::vector<PresetOverride>> placementOverrides;
    std::optional<std::vector<MembershipOverrideRecord>> membershipOverrides;
    std::optional<std::vector<PresetRenderOverride>> renderOverrides;

    bool operator==(const BarRestorePoint&) const = default;
};

enum class BarResetScope {
    // Pins, ordering and the user's groups.
    arrangement,
    // Every setting, besides the arrangement.
    allSettings,
};

} // namespace vorlane
