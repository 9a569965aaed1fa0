// A host service as an extension in the runner program sees it: calls with raw bytes forwarded
// to the bar's service of the same key.
#pragma once

#include "Engine/Extensions/HostService.h"
#include "Engine/Extensions/ServiceInvoking.h"
#include "Hosting/RunnerLink/HostServiceTransport.h"

#include <memory>
#include <string>

namespace vorlane {

// Main thread only.
class ProxiedHostService final : public HostService, public ServiceInvoking {
public:
    // Throws std::invalid_argument for a null transport.
    ProxiedHostService(std::string serviceKey, std::shared_ptr<HostServiceTransport> transport);

    const std::string& serviceKey() const { return serviceKey_; }

    // Sends an invocation of this service's key with the method and bytes, and gives the
    // result as it comes back.
    platform::Task<ServiceInvocationResult>
    invokeService(std::string methodKey, std::vector<std::uint8_t> argument) override;

private:
    std::string serviceKey_;
    std::shared_ptr<HostServiceTransport> transport_;
};

} // namespace vorlane
