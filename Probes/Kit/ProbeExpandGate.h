// A gate a group's expansion passes through, so a check can hold one render pass inside the
// expansion while another runs: the first call to arrive parks until released, and the check
// waits, within a bound, until that first call has arrived. Main thread only; the gate is shared
// by the expansion handler and the check, and outlives both.
#pragma once

#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Task.h"

#include <memory>
#include <string_view>

namespace vorlane::platform {
class Executor;
}

namespace vorlane::probes {

// The planted fault of the gate itself: a release lets nothing go, so the check's bounded waits
// are seen to end it.
inline constexpr std::string_view gateNeverReleasesFault = "expand-gate-never-releases";

class ProbeExpandGate final : public std::enable_shared_from_this<ProbeExpandGate> {
public:
    static std::shared_ptr<ProbeExpandGate> make(platform::Executor& executor);

    // Counts one more call of the expansion and answers the count, the first call being 1.
    int noteCall();
    int callCount() const { return calls_; }
    // The first call has reached the gate.
    void markArrived();
    bool arrived() const { return arrived_; }
    // Lets a parked call go on; every later park returns at once.
    void release();
    bool released() const { return released_; }

    // Ends once the first call arrived, or when `limit` passed first: whether it arrived.
    platform::Task<bool> waitUntilArrived(platform::Duration limit);
    // Ends once the gate is released. The check releases it on every way it ends, before it
    // stops the bar.
    platform::Task<void> park();

private:
    explicit ProbeExpandGate(platform::Executor& executor) : executor_(&executor) {}

    static platform::Task<bool> runWaitUntilArrived(std::shared_ptr<ProbeExpandGate> gate,
                                                    platform::Duration limit);
    static platform::Task<void> runPark(std::shared_ptr<ProbeExpandGate> gate);

    platform::Executor* executor_;
    int calls_ = 0;
    bool arrived_ = false;
    bool released_ = false;
};

} // namespace vorlane::probes
