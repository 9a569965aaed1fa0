// The stable identity of a bar item: one opaque token that keys placement overrides, pins,
// groups, looks and preferences across resolutions and launches.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace vorlane {

struct ItemIdentity {
    // Any text, the empty one included. Kept exactly as given; only comparison is canonical.
    std::string token;

    // Canonically equivalent tokens (a precomposed accent and its decomposed spelling) are one
    // identity.
    bool operator==(const ItemIdentity& other) const;
    std::size_t hash() const;
};

// An identity read in place (a table keyed by the identities of objects that outlive it), hashed
// and compared as the identity itself.
struct IdentityInPlaceHash {
    std::size_t operator()(const ItemIdentity* identity) const { return identity->hash(); }
};
struct IdentityInPlaceEqual {
    bool operator()(const ItemIdentity* a, const ItemIdentity* b) const { return *a == *b; }
};

// {"token": "..."}; reading requires "token" as a string and ignores other members.
nlohmann::json toJson(const ItemIdentity& value);
void fromJson(const platform::JsonReader& reader, ItemIdentity& out);

} // namespace vorlane

template <> struct std::hash<vorlane::ItemIdentity> {
    std::size_t operator()(const vorlane::ItemIdentity& value) const { return value.hash(); }
};
