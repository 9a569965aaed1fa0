/*
 * Answers questions about a running bar's shape by forwarding to the controller or to a part it
 * holds, and hands back values. Four of the readings assert the main thread first; the two
 * main-axis conversions forward without that check.
 */
#include "Probes/Seam/BarShapeReadings.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/FocusModeController.h"

namespace vorlane::inspection {

DockEdge barEdge(const BarController& bar) {
    platform::assertMainThread("inspection.barEdge");
    return bar.edge();
}

double mainAxisMin(const BarController& bar, const platform::Rect& rect) {
    return bar.mainAxisMin(rect);
}

double mainAxisLength(const BarController& bar, const platform::Rect& rect) {
    return bar.mainAxisLength(rect);
}

ThicknessReading thicknessReading(const BarController& bar) {
    platform::assertMainThread("inspection.thicknessReading");
    const auto readings = bar.thicknessReadings();
    // Filled by position, so this order must match the field order of ThicknessReading; all four
    // fields are doubles, so a swap would still compile.
    return {readings.derived, readings.substrate, readings.chrome, readings.reserve};
}

std::optional<platform::Rect> reservedScreenZone(const BarController& bar,
                                                 const ScreenMetrics& screen) {
    platform::assertMainThread("inspection.reservedScreenZone");
    return bar.chromeCoordinator()->reservedScreenZone(screen);
}

platform::Rect focusAvailableArea(const BarController& bar) {
    platform::assertMainThread("inspection.focusAvailableArea");
    const auto& focus = bar.focusMode();
    // A bar without the focus part yields a default rectangle, not an optional, so callers
    // recognise that case by its emptiness.
    return focus ? focus->availableArea() : platform::Rect{};
}

} // namespace vorlane::inspection
