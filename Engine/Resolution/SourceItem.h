// What an item source hands the resolution host for one bar item: its identifier, identity,
// wanted placement, look, verbs and traits.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Model/TextSet.h"
#include "Engine/Resolution/CapabilitySet.h"
#include "Engine/Resolution/ItemLook.h"
#include "Engine/Resolution/Placement.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace vorlane {

struct SourceItem {
    // The source's identifier for the item.
    std::string id;
    ItemIdentity identity;
    Placement placement;
    RenderSpec render;
    CapabilitySet capabilities;
    TextSet traits;

    // An item with these four fields, the composed look with neutral attributes and no
    // capabilities; for fixtures.
    static SourceItem forTest(std::string id, ItemIdentity identity, Placement placement,
                              TextSet traits);

    // Field by field, the cheap fields before the look; capabilities by their keys, traits as
    // sets of canonically equal texts.
    bool operator==(const SourceItem& other) const;
};

// {"id", "identity", "placement", "render", "capabilities": {"keys": [...]}, "traits": [...]}; all
// six required when reading, other members ignored. An item read back has its capability keys
// but no handlers. Writing a non-finite number in the look throws platform::EncodingError.
nlohmann::json toJson(const SourceItem& value);
void fromJson(const platform::JsonReader& reader, SourceItem& out);

} // namespace vorlane
