// The saved form of the user's per-item overrides, as the bar-state file, the history's restore
// points and the configuration of older preset files carry them: placements, membership
// changes, looks and item preferences. Plain data: no validation, no defaults, no version.
#pragma once

#include "Engine/Configuration/ItemPreferenceOverride.h"
#include "Engine/Look/RenderOverride.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/Placement.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace vorlane {

// Every record is one JSON object with exactly its four members, all written always (an empty
// list as [], an empty map as {}) and all required when read; members of other names are
// ignored. Equality compares the four fields; lists element by element in order.

// One placement override, with the section it was saved for.
struct PresetOverride {
    ContextKey context;
    std::string sourceID;
    ItemIdentity identity;
    Placement placement;

    bool operator==(const PresetOverride&) const = default;
};

// One membership change of a source in one scope. `removed` is a set in the live store; its
// order here carries no meaning, yet two records listing it in different orders are unequal.
struct MembershipOverrideRecord {
    ContextKey context;
    std::string sourceID;
    std::vector<ItemIdentity> added;
    std::vector<ItemIdentity> removed;

    bool operator==(const MembershipOverrideRecord&) const = default;
};

// One look override.
struct PresetRenderOverride {
    ContextKey context;
    std::string sourceID;
    ItemIdentity identity;
    RenderOverride render;

    bool operator==(const PresetRenderOverride&) const = default;
};

// The preferences of one item.
struct PresetItemPreferenceRecord {
    ContextKey context;
    std::string sourceID;
    ItemIdentity identity;
    ItemPreferenceOverride preference;

    bool operator==(const PresetItemPreferenceRecord&) const = default;
};

// {"context", "sourceID", "identity", "placement"}
nlohmann::json toJson(const PresetOverride& value);
void fromJson(const platform::JsonReader& reader, PresetOverride& out);

// {"context", "sourceID", "added": [identity...], "removed": [identity...]}
nlohmann::json toJson(const MembershipOverrideRecord& value);
void fromJson(const platform::JsonReader& reader, MembershipOverrideRecord& out);

// {"context", "sourceID", "identity", "render"}
nlohmann::json toJson(const PresetRenderOverride& value);
void fromJson(const platform::JsonReader& reader, PresetRenderOverride& out);

// {"context", "sourceID", "identity", "preference": {"values": {...}}}
nlohmann::json toJson(const PresetItemPreferenceRecord& value);
void fromJson(const platform::JsonReader& reader, PresetItemPreferenceRecord& out);

} // namespace vorlane
