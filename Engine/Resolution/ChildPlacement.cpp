// The {"child", "placement"} form of a strategy's child.
#include "Engine/Resolution/ChildPlacement.h"

#include "Engine/Common/JsonCoding.h"

#include <nlohmann/json.hpp>

namespace vorlane {

nlohmann::json toJson(const ChildPlacement& value) {
    return nlohmann::json{{"child", toJson(value.child)}, {"placement", toJson(value.placement)}};
}

void fromJson(const platform::JsonReader& reader, ChildPlacement& out) {
    ChildPlacement placement{decodeMember<SourceItem>(reader, "child"),
                             decodeMember<ItemPlacement>(reader, "placement")};
    out = std::move(placement);
}

} // namespace vorlane
