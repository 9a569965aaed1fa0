// A one-shot signal that ends a supervised call to a runner: whoever makes the call fires it
// when the call has waited long enough.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace vorlane {

// Main thread only. Fired once; firing again does nothing. Unlike a plain flag it serves every
// waiter, so no waiter is left parked for ever when two are waiting at once, and a waiter that
// is no longer interested can withdraw.
class SupervisedTimeout final {
public:
    using Token = std::uint64_t;

    SupervisedTimeout() : state_(std::make_shared<State>()) {}
    SupervisedTimeout(const SupervisedTimeout&) = delete;
    SupervisedTimeout& operator=(const SupervisedTimeout&) = delete;
    // Callbacks that never ran are dropped; waiters still parked are abandoned with it.
    ~SupervisedTimeout();

    // Marks the time-out elapsed and runs every registered callback once, in registration
    // order.
    void fire();
    bool hasElapsed() const { return state_->elapsed; }

    // Runs `onFire` when the time-out fires (at once when it already has, answering 0, which
    // withdraws nothing). The token withdraws it.
    Token whenFired(std::function<void()> onFire);
    // Drops a callback that has not run; an unknown or spent token does nothing.
    void withdraw(Token token);
    // How many callbacks and waiters are still parked; for tests.
    std::size_t parkedCount() const { return state_->callbacks.size(); }

    class Awaiter {
    public:
        explicit Awaiter(SupervisedTimeout& timeout) : timeout_(&timeout) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        // A waiter whose coroutine goes away before the fire withdraws itself.
        ~Awaiter();
        bool await_ready() const noexcept { return timeout_->state_->elapsed; }
        template <class P> void await_suspend(std::coroutine_handle<P> handle) {
            resumption_ = std::make_shared<platform::detail::Resumption>(
                handle, platform::detail::taskPromiseOf(handle));
            state_ = timeout_->state_;
            token_ = timeout_->whenFired([resumption = resumption_] {
                platform::detail::resumeThroughMainExecutor(resumption);
            });
        }
        void await_resume() noexcept { resumption_.reset(); }

    private:
        SupervisedTimeout* timeout_;
        std::weak_ptr<void> state_;
        std::shared_ptr<platform::detail::Resumption> resumption_;
        Token token_ = 0;
    };

    // Returns once the time-out has fired: at once when it has. Any number may wait.
    Awaiter elapsed() { return Awaiter(*this); }

private:
    struct State {
        bool elapsed = false;
        Token next = 1;
        std::map<Token, std::function<void()>> callbacks;
    };
    // Shared so that a waiter outliving the time-out can tell it is gone.
    std::shared_ptr<State> state_;
};

} // namespace vorlane
