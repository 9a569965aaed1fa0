// How the runner program calls a host service of the bar, whatever carries the request.
#pragma once

#include "Engine/Resolution/ServiceInvocation.h"
#include "Platform/Scheduling/Task.h"

namespace vorlane {

// Main thread. Does not fail: an exchange that cannot be completed gives absent.
class HostServiceTransport {
public:
    virtual ~HostServiceTransport() = default;

    virtual platform::Task<ServiceInvocationResult> callService(ServiceInvocation invocation) = 0;
};

} // namespace vorlane
