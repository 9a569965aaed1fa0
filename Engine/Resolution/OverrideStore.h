// The user's placement overrides: where an item was put by hand (a reorder drag, a pin, a group
// edit) rather than where its source would place it, per source, item and scope.
#pragma once

#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Model/OverrideKey.h"
#include "Engine/Resolution/ItemPlacement.h"
#include "Engine/Resolution/OverrideEntry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorlane {

// Three separate tables. Only the portable one is saved and seeded; instance and child
// placements are live state of the running bar, never written out, and instance placements even
// survive clear(). Lookups never fall back: a placement stored for every monitor and Space is not
// found for a particular monitor, and instance or child placements are never returned by
// placement(). Texts of keys match by canonical equivalence; an absent scope part differs from an
// empty one. Main thread only; nothing here fails.
class OverrideStore final {
public:
    OverrideStore() = default;
    OverrideStore(const OverrideStore&) = delete;
    OverrideStore& operator=(const OverrideStore&) = delete;

    void setPlacement(const ItemPlacement& placement, std::string_view sourceID,
                      const ItemIdentity& identity, const ContextKey& context);
    std::optional<ItemPlacement> placement(std::string_view sourceID, const ItemIdentity& identity,
                                           const ContextKey& context) const;
    void removePlacement(std::string_view sourceID, const ItemIdentity& identity,
                         const ContextKey& context);

    // A live instance of a source's item, named by a token the caller chooses.
    void setInstancePlacement(const ItemPlacement& placement, std::string_view sourceID,
                              std::string_view instanceToken);
    std::optional<ItemPlacement> instancePlacement(std::string_view sourceID,
                                                   std::string_view instanceToken) const;

    // An item's place inside the item `parentIdentity`.
    void setChildPlacement(const ItemPlacement& placement, const ItemIdentity& parentIdentity,
                           std::string_view sourceID, const ItemIdentity& identity,
                           const ContextKey& context);
    std::optional<ItemPlacement> childPlacement(const ItemIdentity& parentIdentity,
                                                std::string_view sourceID,
                                                const ItemIdentity& identity,
                                                const ContextKey& context) const;

    // Empties the portable and child tables; instance placements stay.
    void clear();

    // Every portable placement, by source identifier, then item token, then scope text (monitor,
    // "|", Space; absent parts empty), texts in code point order of their composed form.
    std::vector<OverrideEntry> portableEntries() const;

    // Removes the portable placements of items not in `liveIdentities` (all of them when it is
    // empty) and answers how many went. Instance and child placements are not reaped.
    std::int64_t reapOrphans(const std::unordered_set<ItemIdentity>& liveIdentities);

    // Changes with every call that may write, to a value no store of placements had before, so
    // a reader that kept what it found with the stamp it read knows the tables are as they were
    // while the stamp is the same.
    std::uint64_t writeStamp() const { return writeStamp_; }

private:
    void wrote();

    struct InstanceKey {
        std::string sourceID;
        std::string instanceToken;
        bool operator==(const InstanceKey& other) const;
    };
    struct InstanceKeyHash {
        std::size_t operator()(const InstanceKey& key) const;
    };
    struct ChildKey {
        ItemIdentity parentIdentity;
        OverrideKey item;
        bool operator==(const ChildKey&) const = default;
    };
    struct ChildKeyHash {
        std::size_t operator()(const ChildKey& key) const;
    };

    std::unordered_map<OverrideKey, ItemPlacement> portable_;
    std::unordered_map<InstanceKey, ItemPlacement, InstanceKeyHash> instance_;
    std::unordered_map<ChildKey, ItemPlacement, ChildKeyHash> child_;
    std::uint64_t writeStamp_ = nextWriteStamp();

    static std::uint64_t nextWriteStamp();
};

} // namespace vorlane
