// The one bridge between the live override stores and every saved form that carries overrides:
// the serializer turns the stores into saved records, the seeder puts saved records back.
#pragma once

#include "Engine/Configuration/ItemPreferenceStore.h"
#include "Engine/Configuration/PresetOverrideRecords.h"
#include "Engine/Configuration/RenderOverrideStore.h"
#include "Engine/Resolution/MembershipStore.h"
#include "Engine/Resolution/OverrideStore.h"

#include <string_view>
#include <vector>

namespace vorlane {

// Neither side validates: records of sources no extension provides, and identities no source
// shows, pass through unchanged in both directions, so overrides survive while their extension
// is missing. Saving and seeding back gives the same saved contents except that membership
// overrides changing nothing are not saved, child placements are not saved, and the section name
// of placement records is not kept. Main thread only.
class ConfigSerializer final {
public:
    ConfigSerializer() = delete;

    // The portable placements in listing order, each under the caller's section name (the bar
    // passes its primary section).
    static std::vector<PresetOverride> presetOverrides(const OverrideStore& from,
                                                       std::string_view section);
    // The overrides that add or remove something, in listing order; removed identities sorted
    // by token.
    static std::vector<MembershipOverrideRecord> membershipOverrides(const MembershipStore& from);
    // Every look override, empty ones included, in listing order.
    static std::vector<PresetRenderOverride> renderOverrides(const RenderOverrideStore& from);
    // Every item preference entry, in listing order.
    static std::vector<PresetItemPreferenceRecord>
    itemPreferenceOverrides(const ItemPreferenceStore& from);
};

// Each operation first empties the saved part of its store, then applies the records first to
// last; a later record with the same key replaces an earlier one (item preferences merge name by
// name instead).
class ConfigSeeder final {
public:
    ConfigSeeder() = delete;

    // Clears the portable and child placements (instance placements stay); the records' section
    // names are not looked at.
    static void applyOverrides(const std::vector<PresetOverride>& records, OverrideStore& into);
    // Replaces every membership override; a record with both lists empty is stored as such, and
    // repeats in `removed` collapse.
    static void applyMembership(const std::vector<MembershipOverrideRecord>& records,
                                MembershipStore& into);
    // Replaces every look override; empty overrides are stored too.
    static void applyRenderOverrides(const std::vector<PresetRenderOverride>& records,
                                     RenderOverrideStore& into);
    // Replaces every entry, writing each preference through the store's own setValue rules, so a
    // record without any name adds nothing.
    static void applyItemPreferenceOverrides(const std::vector<PresetItemPreferenceRecord>& records,
                                             ItemPreferenceStore& into);
};

} // namespace vorlane
