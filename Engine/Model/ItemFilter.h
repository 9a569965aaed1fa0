// Which items a decoration, a menu contribution or a pointer binding applies to: four optional
// criteria over an item's facts. An absent criterion admits every item; a present one
// constrains, even when its set is empty.
#pragma once

#include "Engine/Model/ItemFacts.h"
#include "Engine/Model/TextSet.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace vorlane {

struct ItemFilter {
    // Alternatives: the item's identity token must be one of them.
    std::optional<TextSet> identityTokens;
    // Alternatives: the item's section must be one of them.
    std::optional<TextSet> sections;
    // All required: every key must be among the item's capability keys.
    std::optional<TextSet> capabilityKeys;
    // All required: every trait must be among the item's traits.
    std::optional<TextSet> traits;

    // Tests the criteria in field order and stops at the first that fails. Texts compare whole
    // and case-sensitive, canonically equivalent spellings being one text. A filter without
    // criteria admits every item; an empty `identityTokens` or `sections` admits none; an empty
    // `capabilityKeys` or `traits` constrains nothing.
    bool matches(const ItemFacts& facts) const;

    // Presence first, then the sets as sets: an absent criterion differs from an empty one.
    bool operator==(const ItemFilter& other) const;
};

// An object with "identityTokens", "sections", "capabilityKeys" and "traits", each an array of
// strings written only when present; reading takes a missing or null member as absent.
nlohmann::json toJson(const ItemFilter& value);
void fromJson(const platform::JsonReader& reader, ItemFilter& out);

} // namespace vorlane
