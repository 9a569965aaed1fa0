// The placement override tables and their listing and reaping.
#include "Engine/Resolution/OverrideStore.h"

#include "Platform/Numbers/Hash.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/UnicodeText.h"

namespace vorlane {

namespace {

// Copies the placement out, so the result stays valid after the table changes. An empty result
// means no override is stored, which differs from a stored placement at the end.
template <class Map, class Key>
std::optional<ItemPlacement> lookUp(const Map& map, const Key& key) {
    const auto found = map.find(key);
    if (found == map.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace

// One counter serves all stores, starting at 1, so two writes never share a stamp even when they
// happen in different stores.
std::uint64_t OverrideStore::nextWriteStamp() {
    // Main thread only, as every store is.
    static std::uint64_t last = 0;
    return ++last;
}

// Called by every method that changes a table, so a changed stamp tells that the store may have
// changed. A new mutating method must call it too, or the write goes unnoticed by anything
// comparing stamps.
void OverrideStore::wrote() {
    writeStamp_ = nextWriteStamp();
}

// Both texts match by canonical equivalence, so the hash below has to use canonical hashes as
// well; equal keys must give equal hashes.
bool OverrideStore::InstanceKey::operator==(const InstanceKey& other) const {
    return platform::canonicallyEqual(sourceID, other.sourceID) &&
           platform::canonicallyEqual(instanceToken, other.instanceToken);
}

std::size_t OverrideStore::InstanceKeyHash::operator()(const InstanceKey& key) const {
    return platform::hashValues(platform::canonicalHash(key.sourceID),
                                platform::canonicalHash(key.instanceToken));
}

// The parent is part of the key, so one item can hold a different placement under each parent.
std::size_t OverrideStore::ChildKeyHash::operator()(const ChildKey& key) const {
    return platform::hashValues(key.parentIdentity, key.item);
}

void OverrideStore::setPlacement(const ItemPlacement& placement, std::string_view sourceID,
                                 const ItemIdentity& identity, const ContextKey& context) {
    platform::assertMainThread("OverrideStore.setPlacement");
    wrote();
    // Replaces an earlier placement under the same key, so there is at most one for each source,
    // item and scope.
    portable_.insert_or_assign(OverrideKey::of(sourceID, identity, context), placement);
}

std::optional<ItemPlacement> OverrideStore::placement(std::string_view sourceID,
                                                      const ItemIdentity& identity,
                                                      const ContextKey& context) const {
    platform::assertMainThread("OverrideStore.placement");
    // Resolution asks for every item's pin on every pass, mostly of an empty table: the key,
    // which copies its parts, is made only when there is something to find.
    if (portable_.empty()) {
        return std::nullopt;
    }
    // Finds only an override stored for this very key; an item without one gives an empty result.
    return lookUp(portable_, OverrideKey::of(sourceID, identity, context));
}

void OverrideStore::removePlacement(std::string_view sourceID, const ItemIdentity& identity,
                                    const ContextKey& context) {
    platform::assertMainThread("OverrideStore.removePlacement");
    // The stamp advances even when there is no entry to erase, so a new stamp does not prove that
    // the contents differ.
    wrote();
    portable_.erase(OverrideKey::of(sourceID, identity, context));
}

// Keyed by source and instance token alone: no scope takes part, so the placement holds whatever
// the context. It lives in a table of its own and placement() never finds it.
void OverrideStore::setInstancePlacement(const ItemPlacement& placement, std::string_view sourceID,
                                         std::string_view instanceToken) {
    platform::assertMainThread("OverrideStore.setInstancePlacement");
    wrote();
    instance_.insert_or_assign(InstanceKey{std::string(sourceID), std::string(instanceToken)},
                               placement);
}

std::optional<ItemPlacement>
OverrideStore::instancePlacement(std::string_view sourceID, std::string_view instanceToken) const {
    platform::assertMainThread("OverrideStore.instancePlacement");
    return lookUp(instance_, InstanceKey{std::string(sourceID), std::string(instanceToken)});
}

void OverrideStore::setChildPlacement(const ItemPlacement& placement,
                                      const ItemIdentity& parentIdentity, std::string_view sourceID,
                                      const ItemIdentity& identity, const ContextKey& context) {
    platform::assertMainThread("OverrideStore.setChildPlacement");
    wrote();
    // The inner key is built as for a portable placement, but the entry goes into the child table,
    // so an item's placement under a parent and its placement on its own do not overwrite each
    // other.
    child_.insert_or_assign(ChildKey{parentIdentity, OverrideKey::of(sourceID, identity, context)},
                            placement);
}

std::optional<ItemPlacement> OverrideStore::childPlacement(const ItemIdentity& parentIdentity,
                                                           std::string_view sourceID,
                                                           const ItemIdentity& identity,
                                                           const ContextKey& context) const {
    platform::assertMainThread("OverrideStore.childPlacement");
    // All parts must match, the parent included; there is no fallback to the placement stored
    // without a parent.
    return lookUp(child_, ChildKey{parentIdentity, OverrideKey::of(sourceID, identity, context)});
}

// Empties the portable and child tables; instance placements stay.
void OverrideStore::clear() {
    platform::assertMainThread("OverrideStore.clear");
    wrote();
    portable_.clear();
    child_.clear();
}

// Lists the portable table alone; child and instance placements do not appear in the records.
std::vector<OverrideEntry> OverrideStore::portableEntries() const {
    platform::assertMainThread("OverrideStore.portableEntries");
    return listedEntries<OverrideEntry>(portable_);
}

// Works on the portable table only, so child and instance placements are not reaped here. The live
// set has to be complete when this is called, since membership in it is what tells a present item
// from a gone one. The stamp advances even if nothing is reaped.
std::int64_t OverrideStore::reapOrphans(const std::unordered_set<ItemIdentity>& liveIdentities) {
    platform::assertMainThread("OverrideStore.reapOrphans");
    wrote();
    return reapEntriesOfGoneItems(portable_, liveIdentities);
}

} // namespace vorlane
