// JSON form of a dragged bar item's reference.
#include "Engine/Resolution/DroppedItemRef.h"

#include "Engine/Common/JsonCoding.h"

namespace vorlane {

void fromJson(const platform::JsonReader& reader, DroppedItemRef& out) {
    DroppedItemRef ref;
    ref.sourceID = reader.string("sourceID");
    ref.identity = decodeMember<ItemIdentity>(reader, "identity");
    out = std::move(ref);
}

} // namespace vorlane
