// An item as it crosses the runner link: the source item with its look lowered to the wire form
// and its capabilities reduced to their keys, since handlers cannot leave their process.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Model/TextSet.h"
#include "Engine/Resolution/Placement.h"
#include "Engine/Resolution/WireItemLook.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace vorlane {

struct WireSourceItem {
    // The source's identifier for the item.
    std::string id;
    ItemIdentity identity;
    Placement placement;
    // The keys of the item's capability set; the handlers stay in the runner.
    TextSet capabilityKeys;
    WireRenderSpec render;
    TextSet traits;

    // Field by field in order; the two sets as sets of canonically equal texts.
    bool operator==(const WireSourceItem& other) const;
};

// {"id", "identity", "placement", "capabilityKeys": [...], "render", "traits": [...]}; all six
// written and required, other members ignored; repeated strings in the arrays collapse. Writing a
// non-finite number in the look throws platform::EncodingError.
nlohmann::json toJson(const WireSourceItem& value);
void fromJson(const platform::JsonReader& reader, WireSourceItem& out);

} // namespace vorlane
