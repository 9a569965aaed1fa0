// A watch that looks again only when told something changed, and on a timer only where nothing
// can tell it: so a watched thing that stays the same costs no wake-up at all.
#pragma once

#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/PollLoop.h"

#include <functional>
#include <memory>
#include <utility>

namespace vorlane::platform {

// Subscribes `onChange` to the notices of a change (it may run any number of times, on the main
// thread); the token ends the subscription. Null when no notices can be had.
using ChangeNotices = std::function<std::shared_ptr<Disposable>(std::function<void()> onChange)>;

namespace detail {
struct ToldWatch;
}

// Calls a tick for as long as an owner lives (held weakly, as PollLoop does) after each notice
// of a change: notices that come before the tick starts make one tick, and notices that come
// while a tick runs make one more after it, so the last change is always looked at. A tick
// starts `gathering` after the notice that asked for it (on the next turn for zero), the notices
// meanwhile joining it: however fast the notices come, ticks start at least that far apart, and
// the newest notice is still looked at. Without notices (none given, or the subscription answers
// null) it is a PollLoop of the period. The tick is called with std::shared_ptr<Owner> and
// returns void or Task<void>. Belongs to the main thread; destroying it or stop() ends it.
class ChangeWatch {
public:
    ChangeWatch() = default;
    ChangeWatch(ChangeWatch&&) noexcept = default;
    ChangeWatch& operator=(ChangeWatch&&) noexcept = default;
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;
    ~ChangeWatch() { stop(); }

    // Starts the watch unless one runs, and says whether it started one. `period` must be
    // positive.
    template <typename Owner, typename Tick>
    bool start(Executor& executor, Duration period, std::weak_ptr<Owner> owner,
               const ChangeNotices& notices, Tick tick, Duration gathering = Duration::zero()) {
        if (isRunning()) {
            return false;
        }
        auto erased = detail::eraseTick<Owner>(std::move(tick));
        if (startTold(executor, std::weak_ptr<void>(owner), notices, erased, gathering)) {
            return true;
        }
        return poll_.start(executor, period, std::move(owner),
                           [erased = std::move(erased)](std::shared_ptr<Owner> held) {
                               return erased(std::move(held));
                           });
    }

    // Ends the watch at once; a running tick sees the cancellation at its next sleep or check.
    void stop();
    bool isRunning() const;
    // Whether it runs on the period, for want of notices.
    bool isPolling() const { return poll_.isRunning(); }

private:
    bool startTold(Executor& executor, std::weak_ptr<void> owner, const ChangeNotices& notices,
                   detail::LoopTick tick, Duration gathering);

    PollLoop poll_;
    std::shared_ptr<detail::ToldWatch> told_;
};

} // namespace vorlane::platform
