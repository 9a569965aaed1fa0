// The user's membership changes of item sources (pins and unpins of launchers, documents,
// folders, links), one override per source and scope, and the merge of an override with a
// source's own members.
#pragma once

#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/MembershipMutableSource.h"
#include "Engine/Resolution/MembershipOverride.h"
#include "Engine/Resolution/MembershipReader.h"
#include "Platform/Scheduling/Task.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vorlane {

// One stored override in exported form.
struct MembershipEntry {
    std::string sourceID;
    ContextKey context;
    std::vector<ItemIdentity> added;
    std::unordered_set<ItemIdentity> removed;

    bool operator==(const MembershipEntry&) const = default;
};

// Main thread only. Lookups never fall back from one scope to another: an override stored for
// every monitor and Space is not found for a particular monitor, nor the reverse. Source
// identifiers and scope texts match by canonical equivalence.
class MembershipStore final {
public:
    MembershipStore();
    ~MembershipStore();
    MembershipStore(const MembershipStore&) = delete;
    MembershipStore& operator=(const MembershipStore&) = delete;

    // The override stored under exactly this source and scope, or none.
    MembershipOverride current(std::string_view sourceID, const ContextKey& context) const;

    // Makes the identity a member: takes it out of `removed` and appends it to `added` unless it
    // is there already. An entry is stored even when nothing changed.
    void pin(const ItemIdentity& identity, std::string_view sourceID, const ContextKey& context);
    // Makes the identity a non-member: drops it from `added` and puts it into `removed`, where it
    // stays (hiding it even when the source offers it later) until it is pinned again.
    void unpin(const ItemIdentity& identity, std::string_view sourceID, const ContextKey& context);

    // Asks the source for the member it makes of the drop and pins that member under the
    // source's identifier and the scope. Answers the member, or none when the source takes
    // nothing (then nothing changes).
    platform::Task<std::optional<ItemIdentity>>
    resolvePin(DropInfo drop, std::shared_ptr<MembershipMutableSource> source, ContextKey context);

    // A reader that answers current() for this source and scope at the moment of each call. A
    // reader used after its store has gone answers none.
    std::shared_ptr<MembershipReader> reader(std::string_view sourceID,
                                             const ContextKey& context) const;

    // Stores the override under the source and scope, replacing what was there; storing none
    // keeps an entry that holds nothing.
    void seedMembership(const MembershipOverride& value, std::string_view sourceID,
                        const ContextKey& context);

    // The overrides that add or remove something, by source identifier and then by scope text
    // (monitor, "|", Space; absent parts empty), texts in code point order of their composed form.
    std::vector<MembershipEntry> portableEntries() const;

    // Removes every override.
    void clear();

private:
    struct Table;
    class ScopedReader;

    // The body of resolvePin(): reads the table again once the source has answered, through a
    // weak reference, so a store gone by then pins nothing.
    static platform::Task<std::optional<ItemIdentity>>
    pinWhenAnswered(std::weak_ptr<Table> table, DropInfo drop,
                    std::shared_ptr<MembershipMutableSource> source, ContextKey context);

    // Shared with the readers, which hold it weakly, so a reader never outlives what it reads.
    std::shared_ptr<Table> table_;
};

// A source's members once the user's changes are applied: its natural members followed by the
// added ones, without the removed ones, each identity once at its first place.
std::vector<ItemIdentity> composedMembership(const std::vector<ItemIdentity>& natural,
                                             const MembershipOverride& value);

} // namespace vorlane
