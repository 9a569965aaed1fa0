// The host's keeper of extensions that run in runner processes: one transport per extension,
// every call bounded by a time-out its caller fires, and every time-out and runner death charged
// to the quarantine ledger, so an extension whose runner keeps failing is no longer started.
#pragma once

#include "Engine/Trust/QuarantineLedger.h"
#include "Hosting/RunnerLink/RunnerTransport.h"
#include "Hosting/RunnerLink/SupervisedTimeout.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace vorlane {

// The one way a supervised call fails: it was not answered in time, or no runner could be had
// for it (quarantined, or the factory made none).
class SupervisedCallError final : public std::runtime_error {
public:
    explicit SupervisedCallError(std::string id)
        : std::runtime_error("supervised runner call timed out: " + id), id_(std::move(id)) {}
    static SupervisedCallError timedOut(std::string id) {
        return SupervisedCallError(std::move(id));
    }
    const std::string& id() const { return id_; }
    bool operator==(const SupervisedCallError& other) const { return id_ == other.id_; }

private:
    std::string id_;
};

namespace detail {

// The first of a call's body and its time-out to report wins; the caller is resumed once.
template <class T> class SupervisedRace {
public:
    struct Outcome {
        bool timedOut = false;
        std::optional<T> value;
        std::exception_ptr failure;
    };

    void settle(Outcome outcome) {
        if (settled_) {
            return;
        }
        settled_ = std::move(outcome);
        if (auto waiter = std::exchange(waiter_, nullptr)) {
            platform::detail::resumeThroughMainExecutor(std::move(waiter));
        }
    }
    bool isSettled() const { return settled_.has_value(); }

    class Awaiter {
    public:
        explicit Awaiter(SupervisedRace& race) : race_(&race) {}
        bool await_ready() const noexcept { return race_->settled_.has_value(); }
        template <class P> void await_suspend(std::coroutine_handle<P> handle) {
            if (race_->waiter_) {
                throw std::logic_error("a supervised race is awaited once");
            }
            race_->waiter_ = std::make_shared<platform::detail::Resumption>(
                handle, platform::detail::taskPromiseOf(handle));
        }
        Outcome await_resume() const { return std::move(*race_->settled_); }

    private:
        SupervisedRace* race_;
    };
    Awaiter outcome() { return Awaiter(*this); }

private:
    std::optional<Outcome> settled_;
    std::shared_ptr<platform::detail::Resumption> waiter_;
};

template <class T>
platform::Task<void>
runSupervisedBody(std::shared_ptr<SupervisedRace<T>> race,
                  std::function<platform::Task<T>(std::shared_ptr<RunnerTransport>)> body,
                  std::shared_ptr<RunnerTransport> transport) {
    typename SupervisedRace<T>::Outcome outcome;
    // The supervisor may drop the transport (a time-out, a death) while the body still waits on
    // it; the body's own call keeps it alive until it ends.
    const auto held = transport;
    try {
        outcome.value.emplace(co_await body(transport));
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    race->settle(std::move(outcome));
}

} // namespace detail

// Main thread only; waiting is done by suspending, nothing is locked.
class RunnerSupervisor final {
public:
    // Throws std::invalid_argument for a null ledger or factory.
    RunnerSupervisor(std::shared_ptr<QuarantineLedger> ledger,
                     std::shared_ptr<RunnerTransportFactory> factory);

    // The extension's transport: none while it is quarantined; the one in use, else a new one
    // from the factory (none when the factory makes none).
    std::shared_ptr<RunnerTransport> transport(const std::string& id);

    // The extension's runner died: one failure is charged and its transport dropped, so the
    // next call starts a new runner (unless the ledger now quarantines it).
    void runnerDied(const std::string& id);

    // Whether a transport is in use for the extension; for tests and status.
    bool hasLiveTransport(const std::string& id) const { return live_.contains(id); }

    // Runs `body` on the extension's transport until it answers or `timeout` fires, whichever
    // comes first. Without a transport it throws SupervisedCallError at once, charging nothing.
    // A time-out charges one failure, drops the transport and throws SupervisedCallError; the
    // body's late answer is dropped. When the body wins, the call withdraws from the time-out,
    // so firing it later does nothing. A body that throws passes its exception on.
    template <class T>
    platform::Task<T>
    call(std::string id, std::shared_ptr<SupervisedTimeout> timeout,
         std::function<platform::Task<T>(std::shared_ptr<RunnerTransport>)> body) {
        auto transport = this->transport(id);
        if (!transport) {
            throw SupervisedCallError::timedOut(id);
        }
        auto race = std::make_shared<detail::SupervisedRace<T>>();
        auto bodyTask = platform::spawn(platform::mainExecutor(), detail::runSupervisedBody<T>,
                                        race, std::move(body), std::move(transport));
        std::weak_ptr<detail::SupervisedRace<T>> weakRace = race;
        const SupervisedTimeout::Token token = timeout->whenFired([weakRace] {
            if (auto race = weakRace.lock()) {
                race->settle(typename detail::SupervisedRace<T>::Outcome{true, {}, {}});
            }
        });
        auto outcome = co_await race->outcome();
        timeout->withdraw(token);
        bodyTask.cancel();
        if (outcome.timedOut) {
            ledger_->recordFailure(id);
            live_.erase(id);
            throw SupervisedCallError::timedOut(id);
        }
        if (outcome.failure) {
            std::rethrow_exception(outcome.failure);
        }
        co_return std::move(*outcome.value);
    }

private:
    std::shared_ptr<QuarantineLedger> ledger_;
    std::shared_ptr<RunnerTransportFactory> factory_;
    std::map<std::string, std::shared_ptr<RunnerTransport>> live_;
};

} // namespace vorlane
