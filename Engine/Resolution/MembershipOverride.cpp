// JSON form of a membership override.
#include "Engine/Resolution/MembershipOverride.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Text/UnicodeText.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vorlane {

// Composes each token once up front instead of in every comparison. The pairs point into
// value.removed, which stays unchanged until the identities are copied out.
std::vector<ItemIdentity> sortedRemoved(const MembershipOverride& value) {
    std::vector<std::pair<std::string, const ItemIdentity*>> keyed;
    keyed.reserve(value.removed.size());
    for (const auto& identity : value.removed) {
        keyed.emplace_back(platform::nfc(identity.token), &identity);
    }
    // Canonically equal tokens cannot both be in the set, so the composed forms are distinct.
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ItemIdentity> sorted;
    sorted.reserve(keyed.size());
    for (const auto& [text, identity] : keyed) {
        sorted.push_back(*identity);
    }
    return sorted;
}

// Fills a local value first, so a missing or malformed member throws before out is touched.
void fromJson(const platform::JsonReader& reader, MembershipOverride& out) {
    MembershipOverride value;
    value.added = decodeArray<ItemIdentity>(reader.member("added"));
    for (auto& identity : decodeArray<ItemIdentity>(reader.member("removed"))) {
        // Inserting an identity that is already in the set does nothing, which is how repeats
        // collapse.
        value.removed.insert(std::move(identity));
    }
    out = std::move(value);
}

} // namespace vorlane
