#include "Probes/Kit/ProbePause.h"

#include "Platform/Scheduling/Cancellation.h"

namespace vorlane::probes {

platform::Task<void> probePause(platform::Executor& executor, platform::Duration delay) {
    try {
        co_await platform::sleepFor(executor, delay);
    } catch (const platform::CancellationError&) {
    }
}

platform::Task<bool> waitWhileLoading(platform::Executor& executor, std::function<bool()> loading,
                                      platform::Duration limit, platform::Duration poll) {
    const auto deadline = executor.now() + limit;
    while (loading() && executor.now() < deadline) {
        co_await probePause(executor, poll);
    }
    co_return !loading();
}

} // namespace vorlane::probes
