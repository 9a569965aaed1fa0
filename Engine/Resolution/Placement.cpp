// The {"section", "placement"} form of an item's requested place.
#include "Engine/Resolution/Placement.h"

#include "Engine/Common/JsonCoding.h"

namespace vorlane {

void fromJson(const platform::JsonReader& reader, Placement& out) {
    Placement placement;
    placement.section = reader.string("section");
    placement.placement = decodeMember<ItemPlacement>(reader, "placement");
    out = std::move(placement);
}

} // namespace vorlane
