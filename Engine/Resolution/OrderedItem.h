// One item of the bar's current order, as handed back to item sources that read the order (and
// sent as JSON to a source hosted by the runner program).
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Model/TextSet.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace vorlane {

struct OrderedItem {
    // The item's identifier within its source.
    std::string id;
    ItemIdentity identity;
    // The affinity of the section the item is in.
    std::string section;
    TextSet traits;

    // Field by field; traits as sets.
    bool operator==(const OrderedItem& other) const;
};

// {"id": ..., "identity": {...}, "section": ..., "traits": [...]}; all four required (an empty
// trait set is an empty array); repeated traits collapse when read.
nlohmann::json toJson(const OrderedItem& value);
void fromJson(const platform::JsonReader& reader, OrderedItem& out);

} // namespace vorlane
