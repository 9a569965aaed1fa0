#include "Hosting/Stores/BarGestureHistory.h"

#include "Hosting/Stores/BarGestureCommand.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"

#include <chrono>
#include <string_view>
#include <utility>

namespace vorlane {
namespace {

// How long the bar waits after a gesture for the next one of the same burst.
constexpr platform::Duration gestureSettlePause = std::chrono::milliseconds(400);
// The planted fault of the settle: a gesture made while a settle waits does not restart the wait
// but ends the burst so far as a step of its own, and a new wait begins.
constexpr std::string_view settleNotRestartedFault = "gesture-settle-not-restarted-per-edit";

} // namespace

BarGestureHistory::BarGestureHistory(Reach reach, platform::Executor& executor)
    : reach_(std::move(reach)), executor_(executor) {}

void BarGestureHistory::scheduleSettle() {
    platform::assertMainThread("BarGestureHistory.scheduleSettle");
    reach_.pruneUndoStack();
    if (settleGate_.hasOpenWindow() && platform::plantedFault(settleNotRestartedFault)) {
        recordStep();
    }
    settleGate_.markCommit();
    settleTask_.cancel();
    settleTask_ = platform::spawn(executor_, &settleAfterPause, weak_from_this(), &executor_);
}

platform::Task<void> BarGestureHistory::settleAfterPause(std::weak_ptr<BarGestureHistory> weak,
                                                         platform::Executor* executor) {
    try {
        co_await platform::sleepFor(*executor, gestureSettlePause);
    } catch (const platform::CancellationError&) {
        // A newer gesture restarted the wait; its own task settles the burst.
        co_return;
    }
    const auto self = weak.lock();
    if (!self || !self->settleGate_.settle()) {
        co_return;
    }
    self->recordStep();
    // Duplicates of the last version are dropped by the mint, so an unchanged bar adds none.
    self->reach_.mintAutomaticVersion();
}

void BarGestureHistory::recordStep() {
    platform::assertMainThread("BarGestureHistory.recordStep");
    const BarState present = reach_.currentState();
    const BarState before = baseline_.value_or(present);
    baseline_ = present;
    auto command = BarGestureCommand::command(before, present);
    if (!command) {
        return;
    }
    reach_.recordStep(std::move(*command));
}

void BarGestureHistory::captureBaseline() {
    baseline_ = reach_.currentState();
}

} // namespace vorlane
