// Look and colour policies: lookups and their JSON objects keyed by kind.
#include "Engine/Rendering/BadgeLookPolicy.h"

#include "Engine/Common/JsonCoding.h"

#include <utility>

namespace vorlane {

// Finds the user's look or colour for a kind and decodes both policies from JSON objects keyed by
// kind.
std::optional<BadgeLook> BadgeLookPolicy::look(const std::string& kind) const {
    const auto found = lookByKind.find(kind);
    if (found == lookByKind.end()) {
        return std::nullopt;
    }
    // Returned by value, so the result stays usable after the map changes.
    return found->second;
}

std::optional<CodableColor> BadgeColorPolicy::color(const std::string& kind) const {
    const auto found = colorByKind.find(kind);
    if (found == colorByKind.end()) {
        return std::nullopt;
    }
    return found->second;
}

void fromJson(const platform::JsonReader& reader, BadgeLookPolicy& out) {
    BadgeLookPolicy policy;
    for (const auto& [kind, look] : reader.object("lookByKind").members()) {
        policy.lookByKind.emplace(kind, decodeJson<BadgeLook>(look));
    }
    // Assigned only after every member has been decoded, so an exception on the way leaves the
    // caller's policy as it was instead of half filled.
    out = std::move(policy);
}

void fromJson(const platform::JsonReader& reader, BadgeColorPolicy& out) {
    BadgeColorPolicy policy;
    for (const auto& [kind, color] : reader.object("colorByKind").members()) {
        // emplace does not overwrite: the first colour stored for a kind stays.
        policy.colorByKind.emplace(kind, decodeJson<CodableColor>(color));
    }
    out = std::move(policy);
}

} // namespace vorlane
