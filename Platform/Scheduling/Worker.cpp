// The inline worker of tests and probes.
#include "Platform/Scheduling/Worker.h"

namespace vorlane::platform {

void InlineWorker::submit(std::function<void()> job) {
    job();
}

} // namespace vorlane::platform
