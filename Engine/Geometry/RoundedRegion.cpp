// Containment in a rounded rectangle by distance to its inner rectangle.
#include "Engine/Geometry/RoundedRegion.h"

namespace vorlane {

bool RoundedRegion::contains(platform::Point point) const {
    return platform::distance(point, rect.insetBy(cornerRadius, cornerRadius)) <= cornerRadius;
}

} // namespace vorlane
