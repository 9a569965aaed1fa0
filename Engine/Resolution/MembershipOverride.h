// The user's change to the members of one item source in one scope: identities added, in the
// order they were added, and identities removed.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <unordered_set>
#include <vector>

namespace vorlane {

struct MembershipOverride {
    std::vector<ItemIdentity> added;
    std::unordered_set<ItemIdentity> removed;

    // No change: nothing added, nothing removed.
    static MembershipOverride none() { return {}; }

    // True when the override adds or removes at least one identity.
    bool changesMembers() const { return !added.empty() || !removed.empty(); }

    // `added` element by element in order, `removed` as sets.
    bool operator==(const MembershipOverride&) const = default;
};

// {"added": [identity...], "removed": [identity...]}; both members are required. "removed" is
// written sorted by token so saved files do not churn; when read, repeats collapse.
nlohmann::json toJson(const MembershipOverride& value);
void fromJson(const platform::JsonReader& reader, MembershipOverride& out);

// The removed identities in a stable order: by the code points of each token's canonically
// composed form.
std::vector<ItemIdentity> sortedRemoved(const MembershipOverride& value);

} // namespace vorlane
