// Finds the applications that have stopped answering, so the bar can mark their items. Once a
// second it asks every regular application whether it answers, with a short time-out, off the
// main thread; an application that fails three passes in a row is reported until it answers
// again or quits. A pass is skipped while the previous one is still being probed, so a hung
// application can never make passes pile up.
#pragma once

#include "Platform/Desktop/Accessibility.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Scheduling/Worker.h"
#include "Sources/Decorations/UnresponsivenessService.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {

// The two pure rules of a pass.
namespace UnresponsivenessDecision {

enum class ProbeOutcome { answered, didNotRespond };

ProbeOutcome outcome(platform::ResponsivenessAnswer answer);
int nextConsecutiveFailures(int current, ProbeOutcome outcome);

} // namespace UnresponsivenessDecision

// start(), stop() and the loop belong to the main thread; unresponsiveBundleIDs() and
// setOnChange() may be called from any thread. Made through create().
class UnresponsivenessMonitor final : public UnresponsivenessService,
                                      public std::enable_shared_from_this<UnresponsivenessMonitor> {
public:
    static constexpr platform::Duration pollInterval = std::chrono::seconds(1);
    static constexpr platform::Duration messagingTimeout = std::chrono::milliseconds(500);
    static constexpr int consecutiveFailuresToTrip = 3;

    // Makes the worker the probes run on, one per start: a serial one (a pool of one thread) in
    // the program, an inline one in tests. `ownPID` is this program's process, never probed.
    using WorkerFactory = std::function<std::unique_ptr<platform::Worker>()>;

    static std::shared_ptr<UnresponsivenessMonitor>
    create(std::shared_ptr<platform::Workspace> workspace,
           std::shared_ptr<platform::ResponsivenessProbe> probe, WorkerFactory makeWorker,
           platform::Executor& executor, std::int32_t ownPID);
    ~UnresponsivenessMonitor() override;
    UnresponsivenessMonitor(const UnresponsivenessMonitor&) = delete;
    UnresponsivenessMonitor& operator=(const UnresponsivenessMonitor&) = delete;

    // Starts a fresh loop, ending a running one; the counts and the reported set stay.
    void start();
    // Ends the loop, waits for the probe worker to finish (joining its thread), then forgets
    // every count and reports the empty set.
    void stop();
    bool isRunning() const { return loop_.isValid() && !loop_.isFinished(); }

    std::vector<std::string> unresponsiveBundleIDs() const override;
    void setOnChange(std::function<void()> handler) override;

    // One pass's collection, as the loop makes it; false when skipped because the previous
    // pass is still being probed.
    bool collectPass();

private:
    using Target = std::pair<std::int32_t, std::string>;

    // What the probes share with the main thread, kept alive by the work in flight.
    struct ProbeState {
        std::shared_ptr<platform::ResponsivenessProbe> probe;
        platform::Executor* executor = nullptr;
        // Only the probe worker touches the counts.
        std::map<std::int32_t, int> consecutiveFailuresByPID;
        mutable std::mutex lock;
        std::set<std::string> published;
        std::function<void()> onChange;
        std::atomic<bool> passPending{false};

        void probeTargets(const std::vector<Target>& targets);
        void publish(std::set<std::string> unresponsive);
    };

    UnresponsivenessMonitor(std::shared_ptr<platform::Workspace> workspace,
                            std::shared_ptr<platform::ResponsivenessProbe> probe,
                            WorkerFactory makeWorker, platform::Executor& executor,
                            std::int32_t ownPID);

    static platform::Task<void> runLoop(std::weak_ptr<UnresponsivenessMonitor> weak,
                                        platform::Executor* executor);

    std::shared_ptr<platform::Workspace> workspace_;
    WorkerFactory makeWorker_;
    platform::Executor* executor_;
    std::int32_t ownPID_;
    std::shared_ptr<ProbeState> state_;
    std::unique_ptr<platform::Worker> worker_;
    platform::TaskHandle<void> loop_;
};

} // namespace vorlane
