// The host side of the channel on which an extension in the runner program calls the bar's host
// services: invocation bytes in, result bytes out.
#pragma once

#include "Engine/Extensions/HostServiceResolving.h"
#include "Hosting/RunnerLink/LinkMessage.h"
#include "Platform/Scheduling/Task.h"

#include <memory>

namespace vorlane {

// Main thread only.
class HostServiceEndpoint final {
public:
    // Throws std::invalid_argument for a null catalog.
    explicit HostServiceEndpoint(std::shared_ptr<HostServiceResolving> catalog);

    // Reads a ServiceInvocation and asks the service under its key, when the catalog has one
    // that offers ServiceInvoking, for the method with the argument bytes; answers its result.
    // Absent for bytes that do not read (at once), for a key without a service or with one that
    // cannot be invoked, and in place of a result that cannot be written; zero bytes should even
    // absent not be written.
    platform::Task<LinkBytes> handle(LinkBytes request);

private:
    std::shared_ptr<HostServiceResolving> catalog_;
};

} // namespace vorlane
