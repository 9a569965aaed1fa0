// The membership override table, its scoped readers and the composition of members.
#include "Engine/Resolution/MembershipStore.h"

#include "Engine/Model/OverrideKey.h"
#include "Platform/Numbers/Hash.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/UnicodeText.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace vorlane {

namespace {

// Membership is kept per source and scope; no item takes part.
struct SourceScopeKey {
    std::string sourceID;
    ContextKey context;

    // Two spellings of one source identifier, such as a precomposed "é" and an "e" with a
    // combining accent, make the same key.
    bool operator==(const SourceScopeKey& other) const {
        return platform::canonicallyEqual(sourceID, other.sourceID) && context == other.context;
    }
};

// Has to hash the canonical form of the identifier, as equality does; hashing the raw bytes would
// put equal keys into different buckets and lookups would miss them.
struct SourceScopeKeyHash {
    std::size_t operator()(const SourceScopeKey& key) const {
        return platform::hashValues(platform::canonicalHash(key.sourceID), key.context);
    }
};

} // namespace

// The state shared by the store, its readers and pending pins. Its methods check no thread
// themselves; the callers assert the main thread first.
struct MembershipStore::Table {
    std::unordered_map<SourceScopeKey, MembershipOverride, SourceScopeKeyHash> overrides;

    // Returns a copy, so callers may edit the result freely, but nothing is kept until it goes
    // back through store().
    MembershipOverride current(std::string_view sourceID, const ContextKey& context) const {
        const auto found = overrides.find(SourceScopeKey{std::string(sourceID), context});
        return found == overrides.end() ? MembershipOverride::none() : found->second;
    }

    void store(MembershipOverride value, std::string_view sourceID, const ContextKey& context) {
        // When an equal key exists, only the override is replaced; the key keeps the spelling it
        // was first stored with, and portableEntries() lists that one.
        overrides.insert_or_assign(SourceScopeKey{std::string(sourceID), context},
                                   std::move(value));
    }

    // With added [A] and removed {B}, pinning B gives added [A, B] and an empty removed. Pinning A
    // again leaves it at its old place, so the order of adding is kept.
    void pin(const ItemIdentity& identity, std::string_view sourceID, const ContextKey& context) {
        MembershipOverride value = current(sourceID, context);
        value.removed.erase(identity);
        if (std::find(value.added.begin(), value.added.end(), identity) == value.added.end()) {
            value.added.push_back(identity);
        }
        store(std::move(value), sourceID, context);
    }
};

class MembershipStore::ScopedReader final : public MembershipReader {
public:
    ScopedReader(std::weak_ptr<const Table> table, std::string sourceID, ContextKey context)
        : table_(std::move(table)), sourceID_(std::move(sourceID)), context_(std::move(context)) {}

    MembershipOverride current() const override {
        platform::assertMainThread("MembershipReader.current");
        // The lock keeps the table alive for the length of this call only.
        const auto table = table_.lock();
        return table ? table->current(sourceID_, context_) : MembershipOverride::none();
    }

private:
    std::weak_ptr<const Table> table_;
    std::string sourceID_;
    ContextKey context_;
};

MembershipStore::MembershipStore() : table_(std::make_shared<Table>()) {}

MembershipStore::~MembershipStore() = default;

MembershipOverride MembershipStore::current(std::string_view sourceID,
                                            const ContextKey& context) const {
    platform::assertMainThread("MembershipStore.current");
    return table_->current(sourceID, context);
}

void MembershipStore::pin(const ItemIdentity& identity, std::string_view sourceID,
                          const ContextKey& context) {
    platform::assertMainThread("MembershipStore.pin");
    table_->pin(identity, sourceID, context);
}

// Not a coroutine itself, so the thread check runs at the call, whenever the returned task starts.
platform::Task<std::optional<ItemIdentity>>
MembershipStore::resolvePin(DropInfo drop, std::shared_ptr<MembershipMutableSource> source,
                            ContextKey context) {
    platform::assertMainThread("MembershipStore.resolvePin");
    return pinWhenAnswered(table_, std::move(drop), std::move(source), std::move(context));
}

// Static and with its parameters by value: the coroutine frame owns all it needs across the wait
// and touches no store that may be destroyed meanwhile. Its shared pointer also keeps the source
// alive until it has answered.
platform::Task<std::optional<ItemIdentity>>
MembershipStore::pinWhenAnswered(std::weak_ptr<Table> table, DropInfo drop,
                                 std::shared_ptr<MembershipMutableSource> source,
                                 ContextKey context) {
    // The store is read again once the source has answered, so changes made while it worked
    // survive; a store gone by then pins nothing.
    const std::string sourceID = source->id();
    std::optional<ItemIdentity> identity = co_await source->pinTarget(std::move(drop));
    // Checked again because the code after the wait depends on where the task was resumed, and the
    // table may be used on the main thread only.
    platform::assertMainThread("MembershipStore.resolvePin");
    if (identity) {
        if (const auto live = table.lock()) {
            // A clear() during the wait does not cancel this pin: the table object is still the
            // same one, so the member is added to the emptied table.
            live->pin(*identity, sourceID, context);
        }
    }
    // The source's answer is returned even when the store has gone and nothing was pinned.
    co_return identity;
}

void MembershipStore::unpin(const ItemIdentity& identity, std::string_view sourceID,
                            const ContextKey& context) {
    platform::assertMainThread("MembershipStore.unpin");
    MembershipOverride value = table_->current(sourceID, context);
    std::erase(value.added, identity);
    // Recorded even for an identity that was never added, since it may be one of the source's
    // natural members.
    value.removed.insert(identity);
    table_->store(std::move(value), sourceID, context);
}

std::shared_ptr<MembershipReader> MembershipStore::reader(std::string_view sourceID,
                                                          const ContextKey& context) const {
    platform::assertMainThread("MembershipStore.reader");
    // The reader gets the shared table, not a copy of the override, so later pins and unpins show
    // up in it.
    return std::make_shared<ScopedReader>(table_, std::string(sourceID), context);
}

void MembershipStore::seedMembership(const MembershipOverride& value, std::string_view sourceID,
                                     const ContextKey& context) {
    platform::assertMainThread("MembershipStore.seedMembership");
    table_->store(value, sourceID, context);
}

std::vector<MembershipEntry> MembershipStore::portableEntries() const {
    platform::assertMainThread("MembershipStore.portableEntries");
    std::vector<MembershipEntry> entries;
    for (const auto& [key, value] : table_->overrides) {
        // Entries that hold nothing, left by seeding none, are skipped.
        if (value.changesMembers()) {
            entries.push_back(
                MembershipEntry{key.sourceID, key.context, value.added, value.removed});
        }
    }
    // The hash map iterates in no defined order, so sorting is what makes the listing repeatable.
    sortForListing(entries, [](const MembershipEntry& entry) {
        return OverrideListingKey::of(entry.sourceID, entry.context);
    });
    return entries;
}

void MembershipStore::clear() {
    platform::assertMainThread("MembershipStore.clear");
    // Empties the table in place rather than replacing it, so existing readers stay connected and
    // see later changes.
    table_->overrides.clear();
}

// With natural [A, B], added [C, A] and removed {B}, the result is [A, C]: B is filtered out and
// the second A is dropped.
std::vector<ItemIdentity> composedMembership(const std::vector<ItemIdentity>& natural,
                                             const MembershipOverride& value) {
    std::vector<ItemIdentity> members;
    std::unordered_set<ItemIdentity> emitted;
    const auto take = [&](const ItemIdentity& identity) {
        // insert() reports false for an identity already emitted, which keeps the first occurrence
        // and its place.
        if (!value.removed.contains(identity) && emitted.insert(identity).second) {
            members.push_back(identity);
        }
    };
    for (const auto& identity : natural) {
        take(identity);
    }
    for (const auto& identity : value.added) {
        take(identity);
    }
    return members;
}

} // namespace vorlane
