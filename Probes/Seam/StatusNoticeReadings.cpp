/*
 * Asks the bar's settings coordinator for its notice at each call and stores nothing.
 */
#include "Probes/Seam/StatusNoticeReadings.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"

namespace vorlane::inspection {

std::optional<std::string> lastStepNotice(const BarController& bar) {
    platform::assertMainThread("inspection.lastStepNotice");
    const auto& settings = bar.settingsCoordinator();
    // Without a coordinator there is nothing to dereference, so callers cannot tell that from no
    // notice.
    return settings ? settings->lastStepNotice() : std::nullopt;
}

} // namespace vorlane::inspection
