// Bar gestures settled into history: a burst of gestures that change the bar state becomes one
// undo step and one automatic retained version, 400 ms after its last gesture; and the bar's
// thickness as each of its four sources sees it.
#include "Vorlane/Controller/BarController.h"

#include "Engine/Configuration/ChromeContentAssembly.h"
#include "Engine/Geometry/BarGeometry.h"
#include "Hosting/Stores/BarGestureCommand.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/MainThread.h"

#include <chrono>

namespace vorlane {
namespace {

// How long the bar waits after a gesture for the next one of the same burst.
constexpr platform::Duration gestureSettlePause = std::chrono::milliseconds(400);
// The planted fault of the settle: a gesture made while a settle waits does not restart the wait
// but ends the burst so far as a step of its own, and a new wait begins.
constexpr std::string_view settleNotRestartedFault = "gesture-settle-not-restarted-per-edit";

} // namespace

void BarController::scheduleGestureSettle() {
    platform::assertMainThread("BarController.scheduleGestureSettle");
    settingsCoordinator_->pruneUndoStack();
    if (barGestureSettleGate_ && platform::plantedFault(settleNotRestartedFault)) {
        recordBarGestureStep();
    }
    barGestureSettleGate_ = true;
    barGestureSettleTask_.cancel();
    barGestureSettleTask_ = platform::spawn(*services_.executor, &settleGestureAfterPause,
                                            weak_from_this(), services_.executor);
}

platform::Task<void> BarController::settleGestureAfterPause(std::weak_ptr<BarController> weak,
                                                            platform::Executor* executor) {
    try {
        co_await platform::sleepFor(*executor, gestureSettlePause);
    } catch (const platform::CancellationError&) {
        // A newer gesture restarted the wait; its own task settles the burst.
        co_return;
    }
    const auto self = weak.lock();
    if (!self || !self->barGestureSettleGate_) {
        co_return;
    }
    self->barGestureSettleGate_ = false;
    self->recordBarGestureStep();
    // Duplicates of the last version are dropped by the mint, so an unchanged bar adds none.
    (void)self->presetCoordinator_->mintRetainedVersion(HistoryEntryKind::automatic, true, {},
                                                        std::nullopt);
}

void BarController::recordBarGestureStep() {
    platform::assertMainThread("BarController.recordBarGestureStep");
    const BarState present = currentBarState();
    const BarState before = barGestureBaseline_.value_or(present);
    barGestureBaseline_ = present;
    auto command = BarGestureCommand::command(before, present);
    if (!command) {
        return;
    }
    settingsCoordinator_->settleOpenUndoStep();
    settingsCoordinator_->recordStep(std::move(*command));
}

void BarController::captureGestureBaseline() {
    barGestureBaseline_ = currentBarState();
}

BarController::ThicknessReadings BarController::thicknessReadings() const {
    platform::assertMainThread("BarController.thicknessReadings");
    ThicknessReadings readings;
    readings.derived = renderCoordinator_->currentThickness();
    const bool vertical = shape_->edge.orientation == Orientation::vertical;
    if (const auto frame = substrate_->contentWindowFrame()) {
        readings.substrate = vertical ? frame->size.width : frame->size.height;
    }
    readings.chrome = readings.derived;
    if (const auto config = activeChrome()) {
        const double extent = renderCoordinator_->settledContentExtent().value_or(
            ChromeContentAssembly::settledContentExtent({}, config->effectiveGap(), config->endPad,
                                                        config->itemSize));
        const auto resolved =
            BarGeometry::resolveChrome(*config, shape_->screen, readings.derived, extent);
        readings.chrome = vertical ? resolved.frame.size.width : resolved.frame.size.height;
    }
    readings.reserve = renderCoordinator_->reserveThickness();
    return readings;
}

} // namespace vorlane
