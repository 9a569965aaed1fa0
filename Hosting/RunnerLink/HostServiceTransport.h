// The two channels through which the runner program reaches back to the bar: host-service calls,
// whatever carries the request, and requests to apply a decoration again.
#pragma once

#include "Engine/Resolution/ServiceInvocation.h"
#include "Platform/Scheduling/Task.h"

#include <string>

namespace vorlane {

// Main thread. Does not fail: an exchange that cannot be completed gives absent.
class HostServiceTransport {
public:
    virtual ~HostServiceTransport() = default;

    virtual platform::Task<ServiceInvocationResult> callService(ServiceInvocation invocation) = 0;
};

// Main thread. Asks the bar to apply the decoration with this identifier again; nothing is
// answered.
class DecorationRefreshTransport {
public:
    virtual ~DecorationRefreshTransport() = default;

    virtual void refreshDecoration(const std::string& decorationID) = 0;
};

} // namespace vorlane
