// A probe's pause: the bar's own work runs meanwhile, on the executor's clock.
#pragma once

#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"

namespace vorlane::probes {

// Waits `delay` on the executor. A cancelled pause counts as a completed one, so a probe always
// goes through every step and leaves what it built in the same settled shape.
platform::Task<void> probePause(platform::Executor& executor, platform::Duration delay);

} // namespace vorlane::probes
