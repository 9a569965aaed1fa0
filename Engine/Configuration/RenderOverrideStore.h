// The user's look overrides of single bar items (a replacement symbol, caption and colours), one
// per source, item and scope; every one of them is saved with the bar's state.
#pragma once

#include "Engine/Configuration/RenderOverrideDraft.h"
#include "Engine/Look/RenderOverride.h"
#include "Engine/Model/ContextKey.h"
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

// One stored look override in record form.
struct RenderOverrideEntry {
    std::string sourceID;
    ItemIdentity identity;
    ContextKey context;
    RenderOverride override;

    bool operator==(const RenderOverrideEntry&) const = default;
};

// {"sourceID", "identity", "context", "override"}; all four required.
nlohmann::json toJson(const RenderOverrideEntry& value);
void fromJson(const platform::JsonReader& reader, RenderOverrideEntry& out);

// Lookups never fall back from one scope to another. Texts of keys match by canonical
// equivalence; an absent scope part differs from an empty one. Main thread only; nothing here
// fails.
class RenderOverrideStore final {
public:
    RenderOverrideStore() = default;
    RenderOverrideStore(const RenderOverrideStore&) = delete;
    RenderOverrideStore& operator=(const RenderOverrideStore&) = delete;

    std::optional<RenderOverride> render(std::string_view sourceID, const ItemIdentity& identity,
                                         const ContextKey& context) const;
    // Stores the override, also an empty one (it is kept, listed and saved).
    void setRender(const RenderOverride& value, std::string_view sourceID,
                   const ItemIdentity& identity, const ContextKey& context);
    void removeRender(std::string_view sourceID, const ItemIdentity& identity,
                      const ContextKey& context);
    // Stores the draft's override, or removes the entry when the draft stands for no change at
    // all: the editor never leaves an empty override behind.
    void applyDraft(const RenderOverrideDraft& draft, std::string_view sourceID,
                    const ItemIdentity& identity, const ContextKey& context);

    // Every override, by source identifier, then item token, then scope text (monitor, "|",
    // Space; absent parts empty), texts in code point order of their composed form.
    std::vector<RenderOverrideEntry> portableEntries() const;

    // Removes the overrides of items not in `liveIdentities` (all of them when it is empty) and
    // answers how many went.
    std::int64_t reapOrphans(const std::unordered_set<ItemIdentity>& liveIdentities);

    // Removes every override (before saved records are seeded, and by the reset of all settings).
    void clear();

    // Changes with every call that may write, to a value no store of looks had before, so a
    // reader that kept what it found with the stamp it read knows the table is as it was while
    // the stamp is the same.
    std::uint64_t writeStamp() const { return writeStamp_; }

private:
    static std::uint64_t nextWriteStamp();
    void wrote();

    std::unordered_map<OverrideKey, RenderOverride> portable_;
    std::uint64_t writeStamp_ = nextWriteStamp();
};

} // namespace vorlane
