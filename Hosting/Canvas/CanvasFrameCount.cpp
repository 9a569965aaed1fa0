// Capping the page's frame count before it is ever converted to an integer.
#include "Hosting/Canvas/CanvasFrameCount.h"

#include "Platform/Numbers/Clamp.h"

namespace vorlane::CanvasFrameCount {

std::int64_t fromPageAnswer(const std::optional<double>& answer) {
    if (!answer) {
        return 0;
    }
    // Clamped while still a double (NaN to 0), so the conversion below is always defined.
    const double capped = platform::clampToBand(*answer, 0.0, static_cast<double>(maximum));
    return platform::floorToWhole(capped);
}

} // namespace vorlane::CanvasFrameCount
