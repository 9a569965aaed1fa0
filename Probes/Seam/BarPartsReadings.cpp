/*
 * Answers which coordinators a bar holds by comparing its pointers with null, so the caller gets a
 * yes or no and no handle to keep; each call asserts the main thread first.
 */
#include "Probes/Seam/BarPartsReadings.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"

namespace vorlane::inspection {

bool keepsConfiguration(const BarController& bar) {
    platform::assertMainThread("inspection.keepsConfiguration");
    return bar.presetCoordinator() != nullptr;
}

bool bridgesSettings(const BarController& bar) {
    platform::assertMainThread("inspection.bridgesSettings");
    return bar.settingsCoordinator() != nullptr;
}

bool wearsChrome(const BarController& bar) {
    platform::assertMainThread("inspection.wearsChrome");
    return bar.chromeCoordinator() != nullptr;
}

} // namespace vorlane::inspection
