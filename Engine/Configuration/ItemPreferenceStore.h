// Small named text preferences of single bar items, per source, item and scope, published to
// item sources as a host service; every entry is saved with the bar's state.
#pragma once

#include "Engine/Configuration/ItemPreferenceOverride.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/HostServiceKeys.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Model/OverrideKey.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorlane {

// One stored entry in record form.
struct ItemPreferenceEntry {
    std::string sourceID;
    ItemIdentity identity;
    ContextKey context;
    ItemPreferenceOverride override;

    bool operator==(const ItemPreferenceEntry&) const = default;
};

// {"sourceID", "identity", "context", "override"}; all four required.
nlohmann::json toJson(const ItemPreferenceEntry& value);
void fromJson(const platform::JsonReader& reader, ItemPreferenceEntry& out);

// The store never holds an entry without a preference: removing the last one removes the entry.
// Lookups never fall back from one scope to another. Texts of keys match by canonical
// equivalence; an absent scope part differs from an empty one. Main thread only; nothing here
// fails.
class ItemPreferenceStore final {
public:
    // The key under which the bar publishes this store to item sources.
    static constexpr std::string_view serviceKey = HostServiceKeys::itemPreferences;

    ItemPreferenceStore() = default;
    ItemPreferenceStore(const ItemPreferenceStore&) = delete;
    ItemPreferenceStore& operator=(const ItemPreferenceStore&) = delete;

    // The value of preference `name` of exactly this key, or absent.
    std::optional<std::string> value(std::string_view name, std::string_view sourceID,
                                     const ItemIdentity& identity, const ContextKey& context) const;
    // A present value (the empty text included) adds or replaces the preference; an absent one
    // removes it, and with it the entry when it was the last.
    void setValue(const std::optional<std::string>& value, std::string_view name,
                  std::string_view sourceID, const ItemIdentity& identity,
                  const ContextKey& context);

    // Every entry, by source identifier, then item token, then scope text (monitor, "|", Space;
    // absent parts empty), texts in code point order of their composed form.
    std::vector<ItemPreferenceEntry> portableEntries() const;

    // Removes the entries of items not in `liveIdentities` (all of them when it is empty) and
    // answers how many went.
    std::int64_t reapOrphans(const std::unordered_set<ItemIdentity>& liveIdentities);

    // Removes every entry (before saved records are seeded).
    void clear();

private:
    std::unordered_map<OverrideKey, ItemPreferenceOverride> portable_;
};

} // namespace vorlane
