// What a filter, a decoration or a menu contribution may see of one resolved item: its
// identifier, stable identity, section, capability keys and traits.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Model/TextSet.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace vorlane {

struct ItemFacts {
    std::string id; // as the item's source gave it
    ItemIdentity identity;
    std::string section;
    TextSet capabilityKeys;
    TextSet traits;

    // Field by field; texts compare canonically, the two sets as sets.
    bool operator==(const ItemFacts& other) const;
};

// {"id":..,"identity":{"token":..},"section":..,"capabilityKeys":[..],"traits":[..]}; all five
// members are required when reading.
nlohmann::json toJson(const ItemFacts& value);
void fromJson(const platform::JsonReader& reader, ItemFacts& out);

} // namespace vorlane
