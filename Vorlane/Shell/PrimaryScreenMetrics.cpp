// The first screen's metrics, or the stand-in.
#include "Vorlane/Shell/PrimaryScreenMetrics.h"

#include "Platform/UI/Screens.h"

namespace vorlane {

ScreenMetrics fallbackScreenMetrics() {
    return ScreenMetrics{platform::Rect{{0, 0}, {1440, 900}}, platform::Rect{{0, 0}, {1440, 875}}};
}

ScreenMetrics primaryScreenMetrics(const platform::Screens* screens) {
    if (screens) {
        const auto listed = screens->screens();
        if (!listed.empty()) {
            return ScreenMetrics{listed.front().frame, listed.front().visibleFrame};
        }
    }
    return fallbackScreenMetrics();
}

} // namespace vorlane
