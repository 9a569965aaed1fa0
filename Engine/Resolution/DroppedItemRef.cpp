// JSON form of a dragged bar item's reference.
#include "Engine/Resolution/DroppedItemRef.h"

#include "Engine/Common/JsonCoding.h"

#include <nlohmann/json.hpp>

namespace vorlane {

nlohmann::json toJson(const DroppedItemRef& value) {
    return nlohmann::json{{"sourceID", value.sourceID}, {"identity", toJson(value.identity)}};
}

void fromJson(const platform::JsonReader& reader, DroppedItemRef& out) {
    DroppedItemRef ref;
    ref.sourceID = reader.string("sourceID");
    ref.identity = decodeMember<ItemIdentity>(reader, "identity");
    out = std::move(ref);
}

} // namespace vorlane
