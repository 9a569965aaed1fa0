// The trailing width left once two origins are snapped to whole points.
#include "Hosting/Interaction/PixelSnapCompensation.h"

#include <cmath>

namespace vorlane::PixelSnapCompensation {

double correctedTrailingWidth(double leadingOrigin, double trailingOrigin, double span) {
    return span - std::round(leadingOrigin) - std::round(trailingOrigin);
}

} // namespace vorlane::PixelSnapCompensation
