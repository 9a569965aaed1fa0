// The loop behind PollLoop: sleep, tick while the owner lives, repeat.
#include "Platform/Scheduling/PollLoop.h"

#include <cstdio>
#include <exception>

namespace vorlane::platform::detail {
namespace {

void reportTickFailure(const std::exception_ptr& failure) noexcept {
    try {
        std::rethrow_exception(failure);
    } catch (const CancellationError&) {
        // The tick's own business: something it awaited was cancelled.
    } catch (const std::exception& error) {
        std::fprintf(stderr, "[vorlane] a loop tick ended with an exception: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "[vorlane] a loop tick ended with an exception\n");
    }
}

} // namespace

Task<void> finishedTask() {
    co_return;
}

Task<void> runPollLoop(Executor* executor, Duration period, std::weak_ptr<void> owner,
                       LoopTick tick) {
    for (;;) {
        co_await sleepFor(*executor, period);
        std::shared_ptr<void> held = owner.lock();
        if (!held) {
            co_return;
        }
        co_await runTick(tick, std::move(held));
    }
}

Task<void> runTick(LoopTick tick, std::shared_ptr<void> owner) {
    std::exception_ptr failure;
    try {
        // The tick gets the only strong reference, so the loop holds none while it waits.
        Task<void> running = tick(std::move(owner));
        co_await running;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The loop's own cancellation ends it; anything else the tick threw does not.
        co_await checkCancellation();
        reportTickFailure(failure);
    }
}

} // namespace vorlane::platform::detail
