// Wire source items: equality with sets as sets, and the JSON form.
#include "Engine/Resolution/WireSourceItem.h"

#include "Engine/Common/JsonCoding.h"

#include <utility>

namespace vorlane {

bool WireSourceItem::operator==(const WireSourceItem& other) const {
    return id == other.id && identity == other.identity && placement == other.placement &&
           textSetsEqual(capabilityKeys, other.capabilityKeys) && render == other.render &&
           textSetsEqual(traits, other.traits);
}

void fromJson(const platform::JsonReader& reader, WireSourceItem& out) {
    WireSourceItem item{reader.string("id"),
                        decodeMember<ItemIdentity>(reader, "identity"),
                        decodeMember<Placement>(reader, "placement"),
                        readTextSet(reader.member("capabilityKeys")),
                        decodeMember<WireRenderSpec>(reader, "render"),
                        readTextSet(reader.member("traits"))};
    out = std::move(item);
}

} // namespace vorlane
