// The {"section", "placement"} form of an item's requested place.
#include "Engine/Resolution/Placement.h"

#include "Engine/Common/JsonCoding.h"

#include <nlohmann/json.hpp>

namespace vorlane {

nlohmann::json toJson(const Placement& value) {
    return nlohmann::json{{"section", value.section}, {"placement", toJson(value.placement)}};
}

void fromJson(const platform::JsonReader& reader, Placement& out) {
    Placement placement;
    placement.section = reader.string("section");
    placement.placement = decodeMember<ItemPlacement>(reader, "placement");
    out = std::move(placement);
}

} // namespace vorlane
