// The told side of ChangeWatch: a notice queues one tick once the gathering time has passed, or
// one more after the tick that runs.
#include "Platform/Scheduling/ChangeWatch.h"

#include "Platform/Scheduling/TaskHandle.h"

namespace vorlane::platform {
namespace detail {

// The ChangeWatch keeps the one lasting strong reference to this state; the notice callback, the
// queued work and the coroutine hold it weakly, so none of them can prolong the watch.
struct ToldWatch {
    Executor* executor = nullptr;
    std::weak_ptr<void> owner;
    LoopTick tick;
    Duration gathering = Duration::zero();
    std::shared_ptr<Disposable> subscription;
    ScheduledWork queued;
    TaskHandle<void> running;
    bool again = false;
    bool ended = false;

    bool isTicking() const { return running.isValid() && !running.isFinished(); }

    static void noticed(const std::shared_ptr<ToldWatch>& watch) {
        if (watch->ended) {
            return;
        }
        // The coroutine is also unfinished while it sleeps between two ticks, so a notice in that
        // gap lands here too and starts no second coroutine.
        if (watch->isTicking()) {
            watch->again = true;
            return;
        }
        // The pending work is left at its time rather than pushed back: with a gathering of 50 ms,
        // notices at 0, 10 and 40 ms give one tick at 50 ms, and a steady stream cannot postpone
        // it for ever.
        if (watch->queued.isPending()) {
            return;
        }
        const std::weak_ptr<ToldWatch> weak = watch;
        watch->queued = watch->executor->schedule(watch->gathering, [weak] {
            const auto held = weak.lock();
            if (!held || held->ended) {
                return;
            }
            held->running = spawn(*held->executor, &ToldWatch::run, weak);
        });
    }

    // Ticks until no notice came during the last tick; ends once the owner is gone.
    static Task<void> run(std::weak_ptr<ToldWatch> weak) {
        for (;;) {
            LoopTick tick;
            std::shared_ptr<void> owner;
            {
                const auto watch = weak.lock();
                if (!watch || watch->ended) {
                    co_return;
                }
                // Cleared before the tick starts, so a notice that comes during the tick sets it
                // again; clearing it afterwards would lose that change.
                watch->again = false;
                owner = watch->owner.lock();
                if (!owner) {
                    co_return;
                }
                tick = watch->tick;
            }
            co_await runTick(std::move(tick), std::move(owner));
            Executor* executor = nullptr;
            Duration gathering = Duration::zero();
            {
                // Looked up afresh because the watch may have been stopped or destroyed during the
                // tick. The executor and the gathering time are copied out so that no strong
                // reference is held across the sleep.
                const auto watch = weak.lock();
                if (!watch || watch->ended || !watch->again) {
                    co_return;
                }
                executor = watch->executor;
                gathering = watch->gathering;
            }
            // The notices that came during the tick, and those until the next starts, make one.
            if (gathering > Duration::zero()) {
                co_await sleepFor(*executor, gathering);
            }
        }
    }
};

} // namespace detail

bool ChangeWatch::startTold(Executor& executor, std::weak_ptr<void> owner,
                            const ChangeNotices& notices, detail::LoopTick tick,
                            Duration gathering) {
    if (!notices) {
        return false;
    }
    auto told = std::make_shared<detail::ToldWatch>();
    told->executor = &executor;
    told->owner = std::move(owner);
    told->tick = std::move(tick);
    told->gathering = gathering;
    const std::weak_ptr<detail::ToldWatch> weak = told;
    told->subscription = notices([weak] {
        if (const auto held = weak.lock()) {
            detail::ToldWatch::noticed(held);
        }
    });
    if (!told->subscription) {
        return false;
    }
    // Stored only once the subscription stands: on a false return told_ is untouched and start()
    // falls back to polling.
    told_ = std::move(told);
    return true;
}

void ChangeWatch::stop() {
    poll_.stop();
    if (told_) {
        // Set first, so a notice or queued work that still reaches the state during the steps
        // below returns without starting a tick.
        told_->ended = true;
        if (told_->subscription) {
            told_->subscription->dispose();
        }
        told_->queued.cancel();
        told_->running.cancel();
        told_.reset();
    }
}

bool ChangeWatch::isRunning() const {
    return poll_.isRunning() || told_ != nullptr;
}

} // namespace vorlane::platform
