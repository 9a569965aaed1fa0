// The polling loop on the main thread, the probes on their worker, and publishing the set.
#include "Hosting/Services/UnresponsivenessMonitor.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/Task.h"

namespace vorlane {

namespace UnresponsivenessDecision {

// Polls the running applications for responsiveness and publishes the bundle IDs of those that
// keep failing. runLoop() calls collectPass() on the main thread, which picks the targets and
// hands them to the worker; there probeTargets() updates the failure counts and publish() swaps
// the set and posts the change handler to the executor. ProbeState is shared by both sides: its
// mutex guards the set and the handler, and passPending keeps a second pass from being submitted
// while one is under way. Only a cannotComplete answer counts as a failure, so other errors do not
// mark an application.
ProbeOutcome outcome(platform::ResponsivenessAnswer answer) {
    return answer == platform::ResponsivenessAnswer::cannotComplete ? ProbeOutcome::didNotRespond
                                                                    : ProbeOutcome::answered;
}

// One answer wipes the history: failed, failed, answered, failed counts 1, 2, 0, 1 and stays below
// the limit of 3.
int nextConsecutiveFailures(int current, ProbeOutcome outcome) {
    return outcome == ProbeOutcome::didNotRespond ? current + 1 : 0;
}

} // namespace UnresponsivenessDecision

std::shared_ptr<UnresponsivenessMonitor>
UnresponsivenessMonitor::create(std::shared_ptr<platform::Workspace> workspace,
                                std::shared_ptr<platform::ResponsivenessProbe> probe,
                                WorkerFactory makeWorker, platform::Executor& executor,
                                std::int32_t ownPID, platform::ChangeNotices changes) {
    // The constructor is private, so std::make_shared cannot be used here. Shared ownership is
    // required, since start() relies on weak_from_this().
    return std::shared_ptr<UnresponsivenessMonitor>(
        new UnresponsivenessMonitor(std::move(workspace), std::move(probe), std::move(makeWorker),
                                    executor, ownPID, std::move(changes)));
}

UnresponsivenessMonitor::UnresponsivenessMonitor(
    std::shared_ptr<platform::Workspace> workspace,
    std::shared_ptr<platform::ResponsivenessProbe> probe, WorkerFactory makeWorker,
    platform::Executor& executor, std::int32_t ownPID, platform::ChangeNotices changes)
    : workspace_(std::move(workspace)), makeWorker_(std::move(makeWorker)), executor_(&executor),
      ownPID_(ownPID), notices_(std::move(changes)), state_(std::make_shared<ProbeState>()) {
    state_->probe = std::move(probe);
    state_->executor = &executor;
}

UnresponsivenessMonitor::~UnresponsivenessMonitor() {
    if (changes_) {
        changes_->dispose();
    }
    loop_.cancel();
    // Joins the probe thread: no probe outlives the monitor.
    worker_.reset();
}

void UnresponsivenessMonitor::start() {
    platform::assertMainThread("UnresponsivenessMonitor.start");
    if (!worker_) {
        worker_ = makeWorker_();
    }
    started_ = true;
    if (!changes_ && notices_) {
        // Held weakly, so the subscription does not keep the monitor alive.
        const std::weak_ptr<UnresponsivenessMonitor> weak = weak_from_this();
        changes_ = notices_([weak] {
            if (const auto monitor = weak.lock()) {
                monitor->noteChange();
            }
        });
    }
    loop_ =
        platform::spawn(*executor_, &UnresponsivenessMonitor::runLoop, weak_from_this(), executor_);
}

void UnresponsivenessMonitor::noteChange() {
    // Changes that arrive while the loop polls are ignored, as its next pass reads the
    // applications anyway. Only a loop that has ended is started again.
    if (started_ && !isPolling()) {
        loop_ = platform::spawn(*executor_, &UnresponsivenessMonitor::runLoop, weak_from_this(),
                                executor_);
    }
}

void UnresponsivenessMonitor::stop() {
    platform::assertMainThread("UnresponsivenessMonitor.stop");
    // Cleared first, so that a change notice can no longer start the loop.
    started_ = false;
    if (changes_) {
        changes_->dispose();
        changes_.reset();
    }
    loop_.cancel();
    loop_ = {};
    // The counts are cleared below, so the next run needs no empty pass to get rid of them.
    lastPassHadTargets_ = false;
    // Waits for the probe running now; nothing else touches the counts afterwards.
    worker_.reset();
    // Must follow the worker's end, or a running probe could write the counts while they are
    // cleared. Resetting passPending keeps the first pass after a restart from being skipped.
    state_->passPending = false;
    state_->consecutiveFailuresByPID.clear();
    state_->publish({});
}

std::vector<std::string> UnresponsivenessMonitor::unresponsiveBundleIDs() const {
    const std::lock_guard lock(state_->lock);
    // The copy is made while the lock is held; coming from a std::set, it is sorted and has no
    // duplicates.
    return {state_->published.begin(), state_->published.end()};
}

void UnresponsivenessMonitor::setOnChange(std::function<void()> handler) {
    const std::lock_guard lock(state_->lock);
    state_->onChange = std::move(handler);
}

platform::Task<void> UnresponsivenessMonitor::runLoop(std::weak_ptr<UnresponsivenessMonitor> weak,
                                                      platform::Executor* executor) {
    while (true) {
        {
            // The strong reference lives only in this inner block. Held across the sleep, it would
            // keep the monitor alive for as long as the loop runs. The executor is a parameter of
            // its own because the monitor may be gone by then.
            const auto monitor = weak.lock();
            if (!monitor) {
                co_return;
            }
            // With no one to ask, a told monitor waits for the desktop's next change instead.
            if (monitor->collectPass() == PassCollection::nothingToAsk && monitor->changes_) {
                // Ending here makes isPolling() false, which is what lets noteChange() start a new
                // loop. Without a subscription nothing would do so, hence the check of `changes_`.
                co_return;
            }
        }
        co_await platform::sleepFor(*executor, pollInterval);
    }
}

UnresponsivenessMonitor::PassCollection UnresponsivenessMonitor::collectPass() {
    platform::assertMainThread("UnresponsivenessMonitor.collectPass");
    std::vector<Target> targets;
    for (const auto& application : workspace_->runningApplications()) {
        // One the desktop cannot ask counts as answering: it is left out like one that quit.
        if (application.activationPolicy != platform::ActivationPolicy::regular ||
            application.pid == ownPID_ || !application.bundleID ||
            !workspace_->canProbeResponsiveness(application.pid)) {
            continue;
        }
        targets.emplace_back(application.pid, *application.bundleID);
    }
    const bool nothingToAsk = targets.empty();
    // When the last target quits, one empty pass is still submitted to drop its count and mark;
    // from the next pass on, this returns early.
    if (nothingToAsk && !lastPassHadTargets_) {
        return PassCollection::nothingToAsk;
    }
    // lastPassHadTargets_ is left as it is here, so an empty pass that could not be submitted is
    // tried again a second later.
    if (!worker_ || state_->passPending) {
        return PassCollection::skipped;
    }
    lastPassHadTargets_ = !nothingToAsk;
    // Set before submitting: an inline worker runs the pass inside submit() and clears the flag
    // there, and setting it afterwards would block every later pass.
    state_->passPending = true;
    worker_->submit([state = state_, targets = std::move(targets)] {
        state->probeTargets(targets);
        state->passPending = false;
    });
    return nothingToAsk ? PassCollection::nothingToAsk : PassCollection::probing;
}

void UnresponsivenessMonitor::ProbeState::probeTargets(const std::vector<Target>& targets) {
    std::vector<std::int32_t> pids;
    pids.reserve(targets.size());
    for (const auto& target : targets) {
        pids.push_back(target.first);
    }
    // Asked together: a pass waits one time-out at most, however many applications hang.
    const auto answers = probe->probeAll(pids, messagingTimeout);
    std::map<std::int32_t, int> counts;
    for (std::size_t index = 0; index < pids.size(); ++index) {
        const auto pid = pids[index];
        // Should fewer answers than pids come back, the rest count as answered, which resets their
        // counts to 0.
        const auto answer =
            index < answers.size() ? answers[index] : platform::ResponsivenessAnswer::answered;
        const auto previous = consecutiveFailuresByPID.find(pid);
        counts[pid] = UnresponsivenessDecision::nextConsecutiveFailures(
            previous == consecutiveFailuresByPID.end() ? 0 : previous->second,
            UnresponsivenessDecision::outcome(answer));
    }
    // Processes that are no longer targets drop out with their counts.
    consecutiveFailuresByPID = std::move(counts);
    std::set<std::string> unresponsive;
    for (const auto& [pid, bundleID] : targets) {
        if (consecutiveFailuresByPID.at(pid) >= consecutiveFailuresToTrip) {
            // Counts are kept per process but reported per bundle ID: of two processes sharing
            // one, a single hung process is enough to mark it.
            unresponsive.insert(bundleID);
        }
    }
    publish(std::move(unresponsive));
}

void UnresponsivenessMonitor::ProbeState::publish(std::set<std::string> unresponsive) {
    std::function<void()> handler;
    {
        const std::lock_guard guard(lock);
        // An unchanged set returns without calling the handler, so an application that stays hung
        // is announced once, not every second.
        if (published == unresponsive) {
            return;
        }
        published = std::move(unresponsive);
        // Copied under the lock because setOnChange() may replace it from another thread.
        handler = onChange;
    }
    if (handler) {
        // Always on the main thread, never under the lock.
        executor->post(std::move(handler));
    }
}

} // namespace vorlane
