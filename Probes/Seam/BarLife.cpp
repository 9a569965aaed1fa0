/*
 * Starts or stops a fixture's bar, or loads the built-in extensions and then the shortcuts without
 * a start; each call asserts the main thread first, then hands the work to the bar.
 */
#include "Probes/Seam/BarLife.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/BuiltInFeatures.h"
#include "Vorlane/Input/BarShortcuts.h"

namespace vorlane::driving {

void startBar(BarController& bar) {
    platform::assertMainThread("driving.startBar");
    bar.start();
}

void stopBar(BarController& bar) {
    platform::assertMainThread("driving.stopBar");
    bar.stop();
}

void loadExtensionsUnstarted(BarController& bar) {
    platform::assertMainThread("driving.loadExtensionsUnstarted");
    bar.builtInFeatures()->loadBuiltInExtensions();
    bar.shortcuts()->loadFeature();
}

} // namespace vorlane::driving
