// Bar gestures settled into history: each gesture that changes the bar state schedules the
// settle; 400 ms after the last gesture of a burst, the change since the last settle becomes one
// undo step and an automatic retained version is asked for.
#pragma once

#include "Hosting/Interaction/BarGestureSettleGate.h"
#include "Hosting/Settings/SettingsMutation.h"
#include "Hosting/Stores/BarState.h"
#include "Platform/Scheduling/TaskHandle.h"

#include <functional>
#include <memory>
#include <optional>

namespace vorlane {

namespace platform {
class Executor;
} // namespace platform

// Main thread only. Owned by the bar alone: a settle that waits holds it weakly, so nothing
// settles once the bar is gone.
class BarGestureHistory final : public std::enable_shared_from_this<BarGestureHistory> {
public:
    // What the settle reaches of the bar; each does nothing once what it reaches is gone.
    struct Reach {
        // The bar state as the bar-state file would hold it now.
        std::function<BarState()> currentState;
        // Drops the undo steps that can no longer be taken back or forward.
        std::function<void()> pruneUndoStack;
        // Closes the open undo window into a step of its own, then puts this step on the stack.
        std::function<void(SettingsCommand)> recordStep;
        // Asks for an automatic retained version of the live configuration; one equal to the
        // last is dropped.
        std::function<void()> mintAutomaticVersion;
    };

    BarGestureHistory(Reach reach, platform::Executor& executor);

    // A gesture changed the bar state: the wait for the end of its burst starts again.
    void scheduleSettle();
    // After a whole change of the arrangement, the baseline is the state it left.
    void captureBaseline();
    // The state the next settled gesture is compared with; none before the first capture.
    const std::optional<BarState>& baseline() const { return baseline_; }
    // A gesture waits to be settled.
    bool settlePending() const { return settleGate_.hasOpenWindow(); }

private:
    // Waits out the pause after the last gesture, then settles it; nothing when a newer gesture
    // cancelled it or the history is gone.
    static platform::Task<void> settleAfterPause(std::weak_ptr<BarGestureHistory> weak,
                                                 platform::Executor* executor);
    // The change since the baseline as one undo step; none when nothing changed.
    void recordStep();

    Reach reach_;
    platform::Executor& executor_;
    std::optional<BarState> baseline_;
    // Open while a gesture waits to be settled, and the task that settles it.
    BarGestureSettleGate settleGate_;
    platform::TaskHandle<void> settleTask_;
};

} // namespace vorlane
