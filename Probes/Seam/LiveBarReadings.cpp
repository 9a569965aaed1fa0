/*
 * Each reading asserts the main thread, fetches the bar's render coordinator, settings coordinator
 * or substrate, and passes on that object's own answer. When the bar has no such object, the
 * result is an empty optional, or the nothing-chosen summary for the background media.
 */
#include "Probes/Seam/LiveBarReadings.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"

namespace vorlane::inspection {

std::optional<double> hoverRisePeakLift(const BarController& bar) {
    platform::assertMainThread("inspection.hoverRisePeakLift");
    const auto& render = bar.renderCoordinator();
    return render ? render->hoverRisePeakLift() : std::nullopt;
}

BarMediaSummary backgroundCanvasKind(const BarController& bar) {
    platform::assertMainThread("inspection.backgroundCanvasKind");
    const auto& settings = bar.settingsCoordinator();
    return settings ? settings->backgroundCanvasKind() : BarMediaSummary::nothingChosen();
}

std::optional<std::string> suspendedCanvasLabel(const BarController& bar) {
    platform::assertMainThread("inspection.suspendedCanvasLabel");
    const auto& settings = bar.settingsCoordinator();
    // None can mean no settings coordinator as well as no suspended label; the result does not
    // tell them apart.
    return settings ? settings->suspendedCanvasLabel() : std::nullopt;
}

std::optional<platform::Rect> contentWindowFrame(const BarController& bar) {
    platform::assertMainThread("inspection.contentWindowFrame");
    const auto& substrate = bar.substrate();
    return substrate ? substrate->contentWindowFrame() : std::nullopt;
}

} // namespace vorlane::inspection
