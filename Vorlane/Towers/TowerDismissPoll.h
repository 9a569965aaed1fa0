// Samples the pointer every 16 ms while a hover tower is open, also when the pointer rests, so
// an open tower closes after its grace even without motion.
#pragma once

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"

#include <chrono>
#include <functional>
#include <memory>

namespace vorlane {

class TowerDismissPoll final {
public:
    static constexpr platform::Duration period = std::chrono::milliseconds(16);

    explicit TowerDismissPoll(platform::Executor& executor) : executor_(&executor) {}
    TowerDismissPoll(const TowerDismissPoll&) = delete;
    TowerDismissPoll& operator=(const TowerDismissPoll&) = delete;

    // Starts the loop unless one runs; the first tick comes on the loop's first turn.
    void start(std::function<void()> tick);
    void stop() { loop_.cancel(); }
    bool isRunning() const noexcept {
        return loop_.isValid() && !loop_.isFinished() && !loop_.isCancelled();
    }

private:
    static platform::Task<void> run(platform::Executor* executor, std::weak_ptr<const int> poll,
                                    std::function<void()> tick);

    platform::Executor* executor_;
    // Held weakly by the loop, which ends at its next turn once the poll is gone.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
    platform::TaskHandle<void> loop_;
};

} // namespace vorlane
