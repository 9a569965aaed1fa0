// The programs' main loop: the Qt event loop of the application object the program made, with a
// QtExecutor installed as the main executor for as long as it runs.
#pragma once

#include "Platform/Scheduling/Executor.h"

#include <functional>
#include <memory>
#include <string>

namespace vorlane::platform {

// The application object of a program without windows (the runner), made on the main thread
// before the main loop and kept until the program ends. `argc` and `argv` must outlive it.
class CoreApplication final {
public:
    CoreApplication(int& argc, char** argv, const std::string& name);
    ~CoreApplication();
    CoreApplication(const CoreApplication&) = delete;
    CoreApplication& operator=(const CoreApplication&) = delete;

    struct Object;

private:
    std::unique_ptr<Object> object_;
};

// Needs a Qt application object on the calling (main) thread. Installs a QtExecutor as the main
// executor, runs `start` on the loop's first turn, turns the loop until quitMainLoop is called,
// then runs `finish` (when given) with the executor still installed, and answers the loop's
// status; the executor is uninstalled (and work still queued dropped) before returning. Whatever
// runs work off the main thread for the loop's tasks is ended in `finish`, so that work ending
// meanwhile still finds the executor to hand its result to.
int runMainLoop(const std::function<void(Executor&)>& start,
                const std::function<void()>& finish = {});

// Ends the running main loop with `status` once the current work returns.
void quitMainLoop(int status);

} // namespace vorlane::platform
