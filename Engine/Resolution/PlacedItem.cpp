// Equality of a placed item.
#include "Engine/Resolution/PlacedItem.h"

namespace vorlane {

bool PlacedItem::operator==(const PlacedItem& other) const {
    return id == other.id && placement == other.placement && section == other.section &&
           identity == other.identity && textSetsEqual(capabilityKeys, other.capabilityKeys) &&
           registrationRank == other.registrationRank;
}

} // namespace vorlane
