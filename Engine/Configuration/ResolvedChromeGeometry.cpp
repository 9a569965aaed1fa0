// Equality of resolved chrome geometry by the area its frame covers.
#include "Engine/Configuration/ResolvedChromeGeometry.h"

namespace vorlane {

bool ResolvedChromeGeometry::operator==(const ResolvedChromeGeometry& other) const {
    return frame.standardized() == other.frame.standardized() && edge == other.edge &&
           crossAlignment == other.crossAlignment;
}

} // namespace vorlane
