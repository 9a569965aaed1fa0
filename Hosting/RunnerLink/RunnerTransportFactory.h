// Where the supervisor gets a fresh channel to an extension's runner.
#pragma once

#include "Hosting/RunnerLink/RunnerTransport.h"

#include <memory>
#include <string>

namespace vorlane {

// Main thread.
class RunnerTransportFactory {
public:
    virtual ~RunnerTransportFactory() = default;

    // A new transport to a runner hosting the extension, or null when none can be had.
    virtual std::shared_ptr<RunnerTransport> makeTransport(const std::string& id) = 0;
};

} // namespace vorlane
