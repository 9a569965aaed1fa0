// How the host reaches the items of an extension hosted by the runner program, whatever carries
// the requests.
#pragma once

#include "Engine/Resolution/CapabilityInvocation.h"
#include "Engine/Resolution/OrderedItem.h"
#include "Engine/Resolution/WireDecorationResult.h"
#include "Engine/Resolution/WireSourceItem.h"
#include "Hosting/RunnerLink/DecorationRequest.h"
#include "Platform/Scheduling/Task.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// Main thread. No operation fails: an exchange that cannot be completed gives the empty list,
// absent or none.
class RunnerTransport {
public:
    virtual ~RunnerTransport() = default;

    virtual platform::Task<std::vector<WireSourceItem>>
    pollItems(std::vector<OrderedItem> order) = 0;
    virtual platform::Task<CapabilityInvocationResult> invoke(CapabilityInvocation invocation) = 0;

    // The identifiers of the extension's item decorations; none unless a transport carries them.
    virtual platform::Task<std::vector<std::string>> decorationIDs();
    // What the extension's decorations make of one item's attributes, and the traits they
    // inject; none when the runner gave no answer (or the transport carries no decorations).
    virtual platform::Task<std::optional<WireDecorationResult>> decorate(DecorationRequest request);
};

// Makes the transport to the runner that hosts one extension. Main thread.
class RunnerTransportFactory {
public:
    virtual ~RunnerTransportFactory() = default;

    // A transport for the extension, or null when none can be had.
    virtual std::shared_ptr<RunnerTransport> makeTransport(const std::string& extensionId) = 0;
};

} // namespace vorlane
