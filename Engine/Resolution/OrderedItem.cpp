// Equality and JSON form of an item of the bar order.
#include "Engine/Resolution/OrderedItem.h"

#include "Engine/Common/JsonCoding.h"

namespace vorlane {

bool OrderedItem::operator==(const OrderedItem& other) const {
    return id == other.id && identity == other.identity && section == other.section &&
           textSetsEqual(traits, other.traits);
}

void fromJson(const platform::JsonReader& reader, OrderedItem& out) {
    OrderedItem item;
    item.id = reader.string("id");
    item.identity = decodeMember<ItemIdentity>(reader, "identity");
    item.section = reader.string("section");
    item.traits = readTextSet(reader.member("traits"));
    out = std::move(item);
}

} // namespace vorlane
