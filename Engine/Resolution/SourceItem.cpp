// Source items: the fixture constructor, equality that looks at the cheap fields first, and the
// JSON form.
#include "Engine/Resolution/SourceItem.h"

#include "Engine/Common/JsonCoding.h"

#include <utility>

namespace vorlane {

SourceItem SourceItem::forTest(std::string id, ItemIdentity identity, Placement placement,
                               TextSet traits) {
    return SourceItem{std::move(id),          std::move(identity),
                      std::move(placement),   RenderSpec::composed(RenderAttributes{}),
                      CapabilitySet::empty(), std::move(traits)};
}

bool SourceItem::operator==(const SourceItem& other) const {
    return id == other.id && identity == other.identity && placement == other.placement &&
           render == other.render && capabilities == other.capabilities &&
           textSetsEqual(traits, other.traits);
}

void fromJson(const platform::JsonReader& reader, SourceItem& out) {
    SourceItem item{reader.string("id"),
                    decodeMember<ItemIdentity>(reader, "identity"),
                    decodeMember<Placement>(reader, "placement"),
                    decodeMember<RenderSpec>(reader, "render"),
                    decodeMember<CapabilitySet>(reader, "capabilities"),
                    readTextSet(reader.member("traits"))};
    out = std::move(item);
}

} // namespace vorlane
