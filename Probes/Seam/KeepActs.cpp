/*
 * Checks that it runs on the main thread, then hands the request to the bar, holding no state.
 */
#include "Probes/Seam/KeepActs.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"

namespace vorlane::driving {

void keepApplicationInBar(BarController& bar, const std::string& bundleID, bool keep) {
    platform::assertMainThread("driving.keepApplicationInBar");
    bar.setKeptInBar(bundleID, keep);
}

} // namespace vorlane::driving
