// What a host service offers to be called with raw bytes, so that an extension hosted by the
// runner program can reach it across the link.
#pragma once

#include "Engine/Resolution/ServiceInvocation.h"
#include "Platform/Scheduling/Task.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorlane {

// Implemented on the host by services that take calls from the runner, and in the runner by the
// proxy that forwards them; main thread.
class ServiceInvoking {
public:
    virtual ~ServiceInvoking() = default;

    // Runs the method with the argument bytes, whose form the service defines. Does not fail:
    // absent for a method the service does not serve, failure with the service's own text when
    // it cannot answer.
    virtual platform::Task<ServiceInvocationResult>
    invokeService(std::string methodKey, std::vector<std::uint8_t> argument) = 0;
};

} // namespace vorlane
