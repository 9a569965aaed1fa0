// The item preference table, its listing, reaping and the record form of its entries.
#include "Engine/Configuration/ItemPreferenceStore.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Scheduling/MainThread.h"

#include <utility>

namespace vorlane {

// Holds small texts in one hash table with two levels: a key made of source, item and scope leads
// to an entry, and a name inside that entry leads to the text. Reading and writing build the key
// through the same OverrideKey::of, while listing, reaping and clearing work on the whole table.
// The JSON reader here decodes a single entry of the kind the listing returns.
void fromJson(const platform::JsonReader& reader, ItemPreferenceEntry& out) {
    // Filled locally and moved out last, so a read that throws leaves `out` as it was.
    ItemPreferenceEntry entry;
    entry.sourceID = reader.string("sourceID");
    entry.identity = decodeMember<ItemIdentity>(reader, "identity");
    entry.context = decodeMember<ContextKey>(reader, "context");
    entry.override = decodeMember<ItemPreferenceOverride>(reader, "override");
    out = std::move(entry);
}

std::optional<std::string> ItemPreferenceStore::value(std::string_view name,
                                                      std::string_view sourceID,
                                                      const ItemIdentity& identity,
                                                      const ContextKey& context) const {
    platform::assertMainThread("ItemPreferenceStore.value");
    const auto entry = portable_.find(OverrideKey::of(sourceID, identity, context));
    if (entry == portable_.end()) {
        return std::nullopt;
    }
    // The inner map is keyed by std::string, so the view is turned into one for the search.
    const auto found = entry->second.values.find(std::string(name));
    if (found == entry->second.values.end()) {
        return std::nullopt;
    }
    return found->second;
}

void ItemPreferenceStore::setValue(const std::optional<std::string>& value, std::string_view name,
                                   std::string_view sourceID, const ItemIdentity& identity,
                                   const ContextKey& context) {
    platform::assertMainThread("ItemPreferenceStore.setValue");
    auto key = OverrideKey::of(sourceID, identity, context);
    // This one search serves removal, replacement and creation alike.
    const auto entry = portable_.find(key);
    if (!value) {
        // Removing from an absent entry must not create one.
        if (entry != portable_.end()) {
            // Erasing an unknown name changes nothing. From {a, b}, removing a leaves {b};
            // removing b then empties the entry, which goes too.
            entry->second.values.erase(std::string(name));
            if (entry->second.isEmpty()) {
                portable_.erase(entry);
            }
        }
        return;
    }
    if (entry != portable_.end()) {
        entry->second.values.insert_or_assign(std::string(name), *value);
    } else {
        ItemPreferenceOverride created;
        created.values.emplace(std::string(name), *value);
        // The key is moved only here, after its last use in the search.
        portable_.emplace(std::move(key), std::move(created));
    }
}

std::vector<ItemPreferenceEntry> ItemPreferenceStore::portableEntries() const {
    platform::assertMainThread("ItemPreferenceStore.portableEntries");
    // The table has no order of its own, so the listing has to supply it.
    return listedEntries<ItemPreferenceEntry>(portable_);
}

std::int64_t
ItemPreferenceStore::reapOrphans(const std::unordered_set<ItemIdentity>& liveIdentities) {
    platform::assertMainThread("ItemPreferenceStore.reapOrphans");
    // The set holds identities alone, so neither source nor scope can keep an entry alive.
    return reapEntriesOfGoneItems(portable_, liveIdentities);
}

void ItemPreferenceStore::clear() {
    platform::assertMainThread("ItemPreferenceStore.clear");
    portable_.clear();
}

} // namespace vorlane
