// Handles for delayed work and repeating timers, built once on top of any executor's queue, and
// the process-wide main executor.
#include "Platform/Scheduling/Executor.h"

#include <atomic>
#include <stdexcept>
#include <utility>

namespace vorlane::platform {
namespace detail {

struct RepeatingState {
    Executor* executor = nullptr;
    Duration interval{};
    MonotonicInstant nextDue{};
    std::function<void()> tick;
    ScheduledWork next;
    bool active = true;
    // While the tick runs its function object must stay alive even if the timer is cancelled.
    bool ticking = false;
};

} // namespace detail

namespace {

std::atomic<Executor*> installedExecutor{nullptr};

void scheduleNextTick(const std::shared_ptr<detail::RepeatingState>& state);

void fireTick(const std::weak_ptr<detail::RepeatingState>& weakState) {
    // Held strongly for the whole tick: the tick may destroy the timer that owns the state.
    const auto state = weakState.lock();
    if (!state || !state->active) {
        return;
    }
    const auto now = state->executor->now();
    state->nextDue += state->interval;
    if (state->nextDue <= now) {
        state->nextDue = now + state->interval;
    }
    // Scheduled before the tick runs so the cadence holds even when the tick throws; a tick
    // that cancels its timer cancels this too.
    scheduleNextTick(state);

    struct TickingScope {
        detail::RepeatingState& state;
        explicit TickingScope(detail::RepeatingState& s) : state(s) { state.ticking = true; }
        ~TickingScope() {
            state.ticking = false;
            if (!state.active) {
                state.tick = nullptr;
            }
        }
    } scope(*state);
    state->tick();
}

void scheduleNextTick(const std::shared_ptr<detail::RepeatingState>& state) {
    const auto delay = state->nextDue - state->executor->now();
    state->next = state->executor->schedule(
        delay, [weak = std::weak_ptr<detail::RepeatingState>(state)] { fireTick(weak); });
}

} // namespace

void ScheduledWork::cancel() {
    const auto slot = slot_.lock();
    if (!slot || !slot->pending) {
        return;
    }
    slot->pending = false;
    // Released here rather than when the executor drops the slot, so captured objects die now.
    auto released = std::move(slot->work);
    slot->work = nullptr;
}

bool ScheduledWork::isPending() const {
    const auto slot = slot_.lock();
    return slot && slot->pending;
}

RepeatingTimer& RepeatingTimer::operator=(RepeatingTimer&& other) noexcept {
    if (this != &other) {
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

RepeatingTimer::~RepeatingTimer() {
    cancel();
}

void RepeatingTimer::cancel() {
    const auto state = std::exchange(state_, nullptr);
    if (!state || !state->active) {
        return;
    }
    state->active = false;
    state->next.cancel();
    if (!state->ticking) {
        auto released = std::move(state->tick);
        state->tick = nullptr;
    }
}

bool RepeatingTimer::isActive() const {
    return state_ && state_->active;
}

bool CrossThreadPost::operator()(std::function<void()> work) const {
    if (!gate_) {
        return false;
    }
    {
        const std::lock_guard<std::mutex> held(gate_->lock);
        if (gate_->executor) {
            gate_->executor->post(std::move(work));
            return true;
        }
    }
    // Dropped work is released here, outside the gate.
    return false;
}

Executor::Executor() : gate_(std::make_shared<detail::PostGate>()) {
    gate_->executor = this;
}

void Executor::closeCrossThreadPosts() noexcept {
    const std::lock_guard<std::mutex> held(gate_->lock);
    gate_->executor = nullptr;
}

Executor::~Executor() {
    closeCrossThreadPosts();
    Executor* self = this;
    installedExecutor.compare_exchange_strong(self, nullptr);
}

ScheduledWork Executor::schedule(Duration delay, std::function<void()> work) {
    if (!work) {
        throw std::invalid_argument("Executor::schedule: the work is empty");
    }
    auto slot = std::make_shared<detail::WorkSlot>();
    slot->work = std::move(work);
    ScheduledWork handle{slot};
    enqueue(delay < Duration::zero() ? Duration::zero() : delay, std::move(slot));
    return handle;
}

RepeatingTimer Executor::repeating(Duration interval, std::function<void()> tick) {
    if (interval <= Duration::zero()) {
        throw std::invalid_argument("Executor::repeating: the interval must be positive");
    }
    if (!tick) {
        throw std::invalid_argument("Executor::repeating: the tick is empty");
    }
    auto state = std::make_shared<detail::RepeatingState>();
    state->executor = this;
    state->interval = interval;
    state->nextDue = now() + interval;
    state->tick = std::move(tick);
    scheduleNextTick(state);
    return RepeatingTimer(std::move(state));
}

void Executor::runSlot(detail::WorkSlot& slot) {
    if (!slot.pending) {
        return;
    }
    slot.pending = false;
    // Moved out first: the work may cancel its own handle or drop the last reference to the slot.
    auto work = std::move(slot.work);
    slot.work = nullptr;
    work();
}

Executor& mainExecutor() {
    Executor* executor = installedExecutor.load();
    if (!executor) {
        throw std::logic_error("mainExecutor: no main executor is installed");
    }
    return *executor;
}

void setMainExecutor(Executor* executor) {
    installedExecutor.store(executor);
}

namespace detail {
Executor* installedMainExecutor() noexcept {
    return installedExecutor.load();
}
} // namespace detail

} // namespace vorlane::platform
