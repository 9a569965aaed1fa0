// A transport to a runner process of its own, which hosts nothing until it is told which image
// to load.
#pragma once

#include "Hosting/RunnerLink/RunnerTransport.h"
#include "Platform/Scheduling/Task.h"

#include <string>

namespace vorlane {

// Main thread.
class RunnerProcessTransport : public RunnerTransport {
public:
    // Asks the runner to load the image; true once its extension is active there. A runner
    // that already loaded one answers true and keeps it; a lost link answers false.
    virtual platform::Task<bool> setup(std::string imagePath) = 0;
};

} // namespace vorlane
