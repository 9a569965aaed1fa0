// Serializing the override stores into saved records and seeding them back.
#include "Engine/Configuration/ConfigurationSerializer.h"

#include "Platform/Scheduling/MainThread.h"

#include <string>
#include <utility>

namespace vorlane {

// Carries overrides between the live stores and flat records, in both directions and without
// keeping state of its own. Each saving function walks its store's portableEntries() and moves the
// parts of every entry into one record, so an empty store gives an empty list. Each seeding
// function goes the other way: it clears its store, then replays the records through that store's
// own setter. The clearing has to come before the loop, since the setters write into the very
// store being emptied.
std::vector<PresetOverride> ConfigSerializer::presetOverrides(const OverrideStore& from,
                                                              std::string_view section) {
    platform::assertMainThread("ConfigSerializer.presetOverrides");
    std::vector<PresetOverride> records;
    for (auto& entry : from.portableEntries()) {
        // The section text is copied anew because each record owns its own string, while the
        // remaining parts are moved out of the listed entry.
        records.push_back(PresetOverride{
            std::move(entry.context), std::move(entry.sourceID), std::move(entry.identity),
            Placement{std::string(section), std::move(entry.placement)}});
    }
    return records;
}

std::vector<MembershipOverrideRecord>
ConfigSerializer::membershipOverrides(const MembershipStore& from) {
    platform::assertMainThread("ConfigSerializer.membershipOverrides");
    std::vector<MembershipOverrideRecord> records;
    for (auto& entry : from.portableEntries()) {
        MembershipOverride value{std::move(entry.added), std::move(entry.removed)};
        // Must run before value.added is moved out below, since it takes the whole value. Sorting
        // makes two saves of the same override list the removed identities alike.
        std::vector<ItemIdentity> removed = sortedRemoved(value);
        records.push_back(MembershipOverrideRecord{std::move(entry.context),
                                                   std::move(entry.sourceID),
                                                   std::move(value.added), std::move(removed)});
    }
    return records;
}

std::vector<PresetRenderOverride>
ConfigSerializer::renderOverrides(const RenderOverrideStore& from) {
    platform::assertMainThread("ConfigSerializer.renderOverrides");
    std::vector<PresetRenderOverride> records;
    for (auto& entry : from.portableEntries()) {
        records.push_back(PresetRenderOverride{std::move(entry.context), std::move(entry.sourceID),
                                               std::move(entry.identity),
                                               std::move(entry.override)});
    }
    return records;
}

std::vector<PresetItemPreferenceRecord>
ConfigSerializer::itemPreferenceOverrides(const ItemPreferenceStore& from) {
    platform::assertMainThread("ConfigSerializer.itemPreferenceOverrides");
    std::vector<PresetItemPreferenceRecord> records;
    for (auto& entry : from.portableEntries()) {
        // One record carries the whole name-to-value map of an entry, so an item with two
        // preferences still gives one record.
        records.push_back(
            PresetItemPreferenceRecord{std::move(entry.context), std::move(entry.sourceID),
                                       std::move(entry.identity), std::move(entry.override)});
    }
    return records;
}

void ConfigSeeder::applyOverrides(const std::vector<PresetOverride>& records, OverrideStore& into) {
    platform::assertMainThread("ConfigSeeder.applyOverrides");
    into.clear();
    for (const auto& record : records) {
        // Only the inner placement goes to the store; the section beside it is left behind. The
        // records hold the scope first, the setters take it last.
        into.setPlacement(record.placement.placement, record.sourceID, record.identity,
                          record.context);
    }
}

void ConfigSeeder::applyMembership(const std::vector<MembershipOverrideRecord>& records,
                                   MembershipStore& into) {
    platform::assertMainThread("ConfigSeeder.applyMembership");
    into.clear();
    for (const auto& record : records) {
        MembershipOverride value;
        value.added = record.added;
        // The sorted list becomes a set again: a, b, a ends as a and b.
        value.removed.insert(record.removed.begin(), record.removed.end());
        into.seedMembership(value, record.sourceID, record.context);
    }
}

void ConfigSeeder::applyRenderOverrides(const std::vector<PresetRenderOverride>& records,
                                        RenderOverrideStore& into) {
    platform::assertMainThread("ConfigSeeder.applyRenderOverrides");
    into.clear();
    for (const auto& record : records) {
        into.setRender(record.render, record.sourceID, record.identity, record.context);
    }
}

void ConfigSeeder::applyItemPreferenceOverrides(
    const std::vector<PresetItemPreferenceRecord>& records, ItemPreferenceStore& into) {
    platform::assertMainThread("ConfigSeeder.applyItemPreferenceOverrides");
    // setValue merges into an entry that exists, so without this a name missing from the records
    // would survive the seeding.
    into.clear();
    for (const auto& record : records) {
        // The value is a plain string, so setValue receives it as present and never as a removal,
        // even when it is empty. Records {a:1, b:2} and then {b:3} for one key leave {a:1, b:3}.
        for (const auto& [name, value] : record.preference.values) {
            into.setValue(value, name, record.sourceID, record.identity, record.context);
        }
    }
}

} // namespace vorlane
