// The runner side of the host-service channel over a byte exchange: invocations written as JSON
// messages, absent in place of one that cannot be written or a reply that cannot be read.
#pragma once

#include "Hosting/RunnerLink/HostServiceTransport.h"
#include "Hosting/RunnerLink/LinkMessage.h"

#include <functional>

namespace vorlane {

class ByteHostServiceTransport final : public HostServiceTransport {
public:
    // Sends one request message to the host and gives its reply; it does not fail, a reply that
    // cannot be had being the empty message.
    using Send = std::function<platform::Task<LinkBytes>(LinkBytes)>;

    // Throws std::invalid_argument for an empty send function.
    explicit ByteHostServiceTransport(Send send);

    // An invocation that cannot be written gives absent and sends nothing; a reply that does not
    // read as a result (the empty one included) gives absent.
    platform::Task<ServiceInvocationResult> callService(ServiceInvocation invocation) override;

private:
    Send send_;
};

} // namespace vorlane
