// Finds the applications that have stopped answering, so the bar can mark their items. Once a
// second it asks every regular application that the desktop can ask whether it answers, with a
// short time-out, off the main thread; an application that fails three passes in a row is
// reported until it answers again or quits. A pass is skipped while the previous one is still
// being probed, so a hung application can never make passes pile up. While no application can
// be asked, and the desktop tells of its changes, nothing runs until the next change.
#pragma once

#include "Platform/Desktop/Accessibility.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/ChangeWatch.h"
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

    // `changes` tells of a change to the running applications or their windows (what decides
    // who can be asked); without it, or when it cannot subscribe, the loop never pauses.
    static std::shared_ptr<UnresponsivenessMonitor>
    create(std::shared_ptr<platform::Workspace> workspace,
           std::shared_ptr<platform::ResponsivenessProbe> probe, WorkerFactory makeWorker,
           platform::Executor& executor, std::int32_t ownPID, platform::ChangeNotices changes = {});
    ~UnresponsivenessMonitor() override;
    UnresponsivenessMonitor(const UnresponsivenessMonitor&) = delete;
    UnresponsivenessMonitor& operator=(const UnresponsivenessMonitor&) = delete;

    // Starts a fresh loop, ending a running one; the counts and the reported set stay.
    void start();
    // Ends the loop, waits for the probe worker to finish (joining its thread), then forgets
    // every count and reports the empty set.
    void stop();
    // Started and not stopped, whether passes run now or wait for a change.
    bool isRunning() const { return started_; }
    // Whether passes come every second now (false while waiting for a change).
    bool isPolling() const { return loop_.isValid() && !loop_.isFinished(); }

    std::vector<std::string> unresponsiveBundleIDs() const override;
    void setOnChange(std::function<void()> handler) override;

    enum class PassCollection {
        // The targets went to the probe worker.
        probing,
        // The previous pass is still being probed.
        skipped,
        // No application can be asked; the probe worker was handed the empty pass only when
        // the previous pass had targets, so their counts and marks go.
        nothingToAsk,
    };
    // One pass's collection, as the loop makes it.
    PassCollection collectPass();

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
                            std::int32_t ownPID, platform::ChangeNotices changes);

    static platform::Task<void> runLoop(std::weak_ptr<UnresponsivenessMonitor> weak,
                                        platform::Executor* executor);
    // A change of the desktop: starts the loop again if it waits for one.
    void noteChange();

    std::shared_ptr<platform::Workspace> workspace_;
    WorkerFactory makeWorker_;
    platform::Executor* executor_;
    std::int32_t ownPID_;
    platform::ChangeNotices notices_;
    std::shared_ptr<ProbeState> state_;
    std::unique_ptr<platform::Worker> worker_;
    platform::TaskHandle<void> loop_;
    // Held from start to stop, when the desktop can tell of its changes.
    std::shared_ptr<platform::Disposable> changes_;
    bool started_ = false;
    // Whether the last pass handed to the probe worker had targets: an empty one follows it
    // once, so that its counts and marks go. True at first, for what an earlier run left.
    bool lastPassHadTargets_ = true;
};

} // namespace vorlane
