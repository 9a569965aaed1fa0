// A runner transport over a runner core in the same process: the core's operations are called
// directly, with no JSON in between.
#pragma once

#include "Hosting/RunnerLink/RunnerCore.h"
#include "Hosting/RunnerLink/RunnerTransport.h"

#include <memory>

namespace vorlane {

class RunnerBackedTransport final : public RunnerTransport {
public:
    // Throws std::invalid_argument for a null core.
    explicit RunnerBackedTransport(std::shared_ptr<RunnerCore> core);

    platform::Task<std::vector<WireSourceItem>> pollItems(std::vector<OrderedItem> order) override;
    platform::Task<CapabilityInvocationResult> invoke(CapabilityInvocation invocation) override;

private:
    std::shared_ptr<RunnerCore> core_;
};

} // namespace vorlane
