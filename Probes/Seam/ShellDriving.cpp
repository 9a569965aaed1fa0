/*
 * Forwards the shell's acts to the parts of a running bar, each after asserting the main thread.
 * The bar must already hold the part an act goes through (its shortcuts, settings coordinator or
 * gesture history), since these are used directly. Commands, configuration writes and the gesture
 * settle are only scheduled, so their effects come after the call returns.
 */
#include "Probes/Seam/ShellDriving.h"

#include "Hosting/Stores/BarGestureHistory.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Input/BarShortcuts.h"

#include <utility>

namespace vorlane::driving {

bool pressKeymapKey(BarController& bar, const platform::Event& keyDown) {
    platform::assertMainThread("driving.pressKeymapKey");
    // The answer says whether the key matched, not how its command fared, as that runs on a later
    // turn.
    return bar.shortcuts()->handleKeyDown(keyDown);
}

void runCommandLater(BarController& bar, const std::string& commandID) {
    platform::assertMainThread("driving.runCommandLater");
    bar.shortcuts()->dispatchLater(commandID);
}

void installKeymapMonitor(BarController& bar) {
    platform::assertMainThread("driving.installKeymapMonitor");
    bar.shortcuts()->installMonitor();
}

void resumeSuspendedCanvas(BarController& bar) {
    platform::assertMainThread("driving.resumeSuspendedCanvas");
    bar.settingsCoordinator()->resumeSuspendedCanvas();
}

platform::Task<bool> refreshUnlessDragging(BarController& bar) {
    platform::assertMainThread("driving.refreshUnlessDragging");
    return bar.refreshUnlessDragging();
}

void requestConfigurationWrite(BarController& bar) {
    platform::assertMainThread("driving.requestConfigurationWrite");
    bar.scheduleConfigurationPersist();
}

void endStoreGesture(BarController& bar) {
    platform::assertMainThread("driving.endStoreGesture");
    // Three gestures ended before the pending write runs still make one write.
    bar.scheduleConfigurationPersist();
    bar.gestureHistory()->scheduleSettle();
}

void flushConfigurationAsAtQuit(BarController& bar, std::function<void()> done) {
    platform::assertMainThread("driving.flushConfigurationAsAtQuit");
    bar.flushConfiguration(std::move(done));
}

} // namespace vorlane::driving
