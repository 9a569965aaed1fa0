// The {"child", "placement"} form of a strategy's child.
#include "Engine/Resolution/ChildPlacement.h"

#include "Engine/Common/JsonCoding.h"

namespace vorlane {

void fromJson(const platform::JsonReader& reader, ChildPlacement& out) {
    ChildPlacement placement{decodeMember<SourceItem>(reader, "child"),
                             decodeMember<ItemPlacement>(reader, "placement")};
    out = std::move(placement);
}

} // namespace vorlane
