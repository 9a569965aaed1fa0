// Calls a tick every 16 ms on the main executor until it is stopped or the poll goes: what
// samples the pointer while the bar is auto-hidden, revealed or held, and while a hover tower
// is open (also when the pointer rests, so a tower closes after its grace without motion).
#pragma once

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"

#include <chrono>
#include <functional>
#include <memory>

namespace vorlane {

class PointerPoll final {
public:
    static constexpr platform::Duration period = std::chrono::milliseconds(16);

    explicit PointerPoll(platform::Executor& executor) : executor_(&executor) {}
    PointerPoll(const PointerPoll&) = delete;
    PointerPoll& operator=(const PointerPoll&) = delete;

    // Starts polling `tick` unless a loop runs: a poll started twice keeps its first loop and
    // tick. The first tick comes on the loop's first turn, before any wait; ticks never overlap.
    void start(std::function<void()> tick);
    // Ends the loop; a tick that is running finishes first.
    void stop() { loop_.cancel(); }
    bool isPolling() const noexcept {
        return loop_.isValid() && !loop_.isFinished() && !loop_.isCancelled();
    }

private:
    static platform::Task<void> run(platform::Executor* executor, std::weak_ptr<const int> poll,
                                    std::function<void()> tick);

    platform::Executor* executor_;
    // Held weakly by the loop, so a loop whose poll is gone ends at its next turn.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
    platform::TaskHandle<void> loop_;
};

} // namespace vorlane
