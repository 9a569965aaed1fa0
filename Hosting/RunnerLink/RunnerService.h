// What the runner program exports on each connection: one JSON exchange per request, with a
// fallback answer in place of anything it cannot read or write.
#pragma once

#include "Hosting/RunnerLink/LinkMessage.h"
#include "Hosting/RunnerLink/RunnerCore.h"
#include "Platform/Scheduling/Task.h"

#include <memory>

namespace vorlane {

// Main thread only, like its core.
class RunnerService final {
public:
    // Throws std::invalid_argument for a null core.
    explicit RunnerService(std::shared_ptr<RunnerCore> core);

    // Order bytes in (a JSON array of OrderedItem), item bytes out (a JSON array of
    // WireSourceItem). Bytes that do not read as an order, a runner without a loaded extension,
    // and items that cannot be written are all answered with an empty array.
    platform::Task<LinkBytes> poll(LinkBytes order);

    // CapabilityInvocation bytes in, CapabilityInvocationResult bytes out. Bytes that do not read
    // as an invocation, a runner without a loaded extension, and a result that cannot be written
    // are answered with absent; with zero bytes should even that not be written.
    platform::Task<LinkBytes> invoke(LinkBytes invocation);

private:
    std::shared_ptr<RunnerCore> core_;
};

} // namespace vorlane
