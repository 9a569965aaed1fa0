// The programs' main loop: the Qt event loop of the application object the program made, with a
// QtExecutor installed as the main executor for as long as it runs.
#pragma once

#include "Platform/Scheduling/Executor.h"

#include <functional>

namespace vorlane::platform {

// Needs a Qt application object on the calling (main) thread. Installs a QtExecutor as the main
// executor, runs `start` on the loop's first turn, turns the loop until quitMainLoop is called and
// answers its status; the executor is uninstalled (and work still queued dropped) before
// returning.
int runMainLoop(const std::function<void(Executor&)>& start);

// Ends the running main loop with `status` once the current work returns.
void quitMainLoop(int status);

} // namespace vorlane::platform
