// The one-shot time-out of supervised runner calls.
#include "Hosting/RunnerLink/SupervisedTimeout.h"

#include "Platform/Scheduling/MainThread.h"

#include <utility>
#include <vector>

namespace vorlane {

SupervisedTimeout::~SupervisedTimeout() {
    // Out of the table first: dropping a waiter's resumption frees its coroutine, whose awaiter
    // then finds the time-out gone and withdraws nothing.
    auto callbacks = std::exchange(state_->callbacks, {});
    state_.reset();
}

void SupervisedTimeout::fire() {
    platform::assertMainThread("SupervisedTimeout.fire");
    if (state_->elapsed) {
        return;
    }
    state_->elapsed = true;
    auto callbacks = std::exchange(state_->callbacks, {});
    for (auto& [token, callback] : callbacks) {
        callback();
    }
}

SupervisedTimeout::Token SupervisedTimeout::whenFired(std::function<void()> onFire) {
    platform::assertMainThread("SupervisedTimeout.whenFired");
    if (state_->elapsed) {
        onFire();
        return 0;
    }
    const Token token = state_->next++;
    state_->callbacks.emplace(token, std::move(onFire));
    return token;
}

void SupervisedTimeout::withdraw(Token token) {
    state_->callbacks.erase(token);
}

SupervisedTimeout::Awaiter::~Awaiter() {
    if (!resumption_) {
        return;
    }
    // The coroutine is going away while parked: its resumption must not abandon it a second
    // time, and the time-out (if it is still there) forgets the waiter.
    resumption_->disarm();
    if (!state_.expired()) {
        timeout_->withdraw(token_);
    }
}

} // namespace vorlane
