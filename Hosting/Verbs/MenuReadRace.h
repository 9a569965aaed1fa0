// Races a blocking read of another application against a timer: the read runs on a worker, the
// timer on the main executor's monotonic clock, and the caller gets whichever answer comes
// first; the later one is dropped. Nothing is cancelled: a read that loses still runs to its end
// on its worker, so a press that finishes late still takes effect.
#pragma once

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/Worker.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace vorlane {

// Main thread only: both deliveries arrive through the main executor.
template <class Value> class MenuReadRace {
public:
    // The first delivery wins; later ones change nothing.
    void deliver(Value value) {
        if (hasDelivered_) {
            return;
        }
        hasDelivered_ = true;
        delivered_ = std::move(value);
        if (auto waiter = std::exchange(waiter_, nullptr)) {
            waiter->run();
        }
    }

    bool hasDelivered() const { return hasDelivered_; }

    class Awaiter {
    public:
        explicit Awaiter(MenuReadRace& race) : race_(&race) {}
        bool await_ready() const noexcept { return race_->hasDelivered_; }
        template <class P> void await_suspend(std::coroutine_handle<P> handle) {
            if (race_->waiter_) {
                throw std::logic_error("a menu read race is awaited once");
            }
            race_->waiter_ = std::make_shared<platform::detail::Resumption>(
                handle, platform::detail::taskPromiseOf(handle));
        }
        Value await_resume() const { return *race_->delivered_; }

    private:
        MenuReadRace* race_;
    };

    // The first delivered value, at once when it is there; awaited once per race.
    Awaiter awaitResult() { return Awaiter(*this); }

private:
    std::optional<Value> delivered_;
    bool hasDelivered_ = false;
    std::shared_ptr<platform::detail::Resumption> waiter_;
};

// Runs `body` on `worker` and answers its value, or `timeoutValue` once `timeout` has passed on
// the executor's clock without it; a body that throws answers `timeoutValue` too. The worker and
// the executor must outlive the body.
template <class Value>
platform::Task<Value> raceAgainstTimer(platform::Worker& worker, platform::Executor& executor,
                                       std::function<Value()> body, platform::Duration timeout,
                                       Value timeoutValue) {
    auto race = std::make_shared<MenuReadRace<Value>>();
    platform::Executor* main = &executor;
    worker.submit([race, main, body = std::move(body), timeoutValue]() mutable {
        std::optional<Value> value;
        try {
            value = body();
        } catch (...) {
            value = timeoutValue;
        }
        main->post([race = std::move(race), value = std::move(*value)]() mutable {
            race->deliver(std::move(value));
        });
    });
    auto timer = executor.schedule(
        timeout, [race, timeoutValue]() mutable { race->deliver(std::move(timeoutValue)); });
    (void)timer;
    // While this waits, the race belongs to the read and the timer alone: when both are dropped
    // undelivered (their worker or executor went away), the race goes and takes this wait with
    // it, instead of the two keeping each other alive.
    MenuReadRace<Value>* waiting = race.get();
    race.reset();
    co_return co_await waiting->awaitResult();
}

} // namespace vorlane
