// One child an expansion strategy found for a parent item, with the place it asks for among the
// parent's children.
#pragma once

#include "Engine/Resolution/ItemPlacement.h"
#include "Engine/Resolution/SourceItem.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

namespace vorlane {

struct ChildPlacement {
    SourceItem child;
    ItemPlacement placement;

    bool operator==(const ChildPlacement&) const = default;
};

// {"child": <source item>, "placement": <placement>}; both required.
nlohmann::json toJson(const ChildPlacement& value);
void fromJson(const platform::JsonReader& reader, ChildPlacement& out);

} // namespace vorlane
