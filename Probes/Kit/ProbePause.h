// A probe's pause: the bar's own work runs meanwhile, on the executor's clock.
#pragma once

#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"

#include <chrono>
#include <functional>

namespace vorlane::probes {

// Waits `delay` on the executor. A cancelled pause counts as a completed one, so a probe always
// goes through every step and leaves what it built in the same settled shape.
platform::Task<void> probePause(platform::Executor& executor, platform::Duration delay);

// Pauses `poll` at a time while `loading` answers true, until `limit` has passed: whether the
// loading had ended by then. Callers hand `loading` over as a named function: g++ 12 frees a
// lambda temporary built inside the awaited call twice.
platform::Task<bool> waitWhileLoading(platform::Executor& executor, std::function<bool()> loading,
                                      platform::Duration limit,
                                      platform::Duration poll = std::chrono::milliseconds(25));

} // namespace vorlane::probes
