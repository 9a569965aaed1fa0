/*
 * Sleeps on the given executor and swallows only the cancellation error; other exceptions still
 * reach the awaiting probe.
 */
#include "Vorlane/Probes/Kit/ProbePause.h"

#include "Platform/Scheduling/Cancellation.h"

namespace vorlane::probes {

platform::Task<void> probePause(platform::Executor& executor, platform::Duration delay) {
    try {
        co_await platform::sleepFor(executor, delay);
    } catch (const platform::CancellationError&) {
    }
}

} // namespace vorlane::probes
