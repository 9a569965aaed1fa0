/*
 * Passes two separate teardown steps to the bar's settings coordinator. The main thread is
 * asserted before the coordinator is looked up, so the thread rule holds even on a bar that has
 * none.
 */
#include "Probes/Seam/CanvasActs.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"

namespace vorlane::driving {

void cancelCanvasWatchdog(BarController& bar) {
    platform::assertMainThread("driving.cancelCanvasWatchdog");
    if (const auto& settings = bar.settingsCoordinator()) {
        settings->cancelCanvasWatchdog();
    }
}

void removeBarSurfaceAsAtStop(BarController& bar) {
    platform::assertMainThread("driving.removeBarSurfaceAsAtStop");
    if (const auto& settings = bar.settingsCoordinator()) {
        settings->removeInstalledBarSurface();
    }
}

} // namespace vorlane::driving
