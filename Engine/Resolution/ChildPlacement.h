// One child an expansion strategy found for a parent item, with the place it asks for among the
// parent's children.
#pragma once

#include "Engine/Resolution/ItemPlacement.h"
#include "Engine/Resolution/SourceItem.h"

namespace vorlane {

struct ChildPlacement {
    SourceItem child;
    ItemPlacement placement;

    bool operator==(const ChildPlacement&) const = default;
};

} // namespace vorlane
