// The scope of a user override: a monitor and a Space, each of which may be absent.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace vorlane {

struct ContextKey {
    std::optional<std::string> monitor;
    std::optional<std::string> space;

    // Both parts absent: the override holds on every monitor and Space.
    static ContextKey everywhere() { return {}; }

    // Part by part; an absent part equals only an absent part (the empty text is present), and
    // present parts compare by canonical equivalence, as identity tokens do.
    bool operator==(const ContextKey& other) const;
    // Covers both parts with their presence, so a present empty text hashes apart from absence.
    std::size_t hash() const;
};

// {"monitor": ..., "space": ...}, each member written only when present; reading takes a missing
// or null member as absent and refuses a present one that is not a string.
nlohmann::json toJson(const ContextKey& value);
void fromJson(const platform::JsonReader& reader, ContextKey& out);

} // namespace vorlane

template <> struct std::hash<vorlane::ContextKey> {
    std::size_t operator()(const vorlane::ContextKey& value) const { return value.hash(); }
};
