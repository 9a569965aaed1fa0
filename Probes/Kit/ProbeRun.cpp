#include "Probes/Kit/ProbeRun.h"

#include <algorithm>

namespace vorlane::probes {

bool probeAllowsOnscreen(const ProbeLaunch& launch) {
    return launch.variable("VORLANE_PROBE_ALLOW_ONSCREEN") == "1";
}

bool rectIntersectsAnyScreen(const platform::Rect& rect,
                             const std::vector<platform::Screen>& screens) {
    return std::any_of(screens.begin(), screens.end(), [&](const platform::Screen& screen) {
        return rect.intersects(screen.frame);
    });
}

bool rectIntersectsAnyScreen(const platform::Rect& rect, const platform::Screens& screens) {
    return rectIntersectsAnyScreen(rect, screens.screens());
}

ProbeOutput probeOutputFor(ProbeOutput output,
                           const std::function<bool(std::int32_t pid)>& endProcess) {
    if (endProcess) {
        output.forceTerminate = endProcess;
    }
    return output;
}

} // namespace vorlane::probes
