// A byte link to a runner service in the same process: the bytes are handed over as they are,
// so both ends code every message exactly as across a process boundary.
#pragma once

#include "Hosting/RunnerLink/RunnerByteLink.h"
#include "Hosting/RunnerLink/RunnerService.h"

#include <memory>

namespace vorlane {

class LoopbackRunnerLink final : public RunnerByteLink {
public:
    // Throws std::invalid_argument for a null service.
    explicit LoopbackRunnerLink(std::shared_ptr<RunnerService> service);

    platform::Task<LinkBytes> sendPoll(LinkBytes order) override;
    platform::Task<LinkBytes> sendInvoke(LinkBytes invocation) override;
    platform::Task<LinkBytes> sendDecorationIDs() override;
    platform::Task<LinkBytes> sendDecorate(LinkBytes request) override;

private:
    std::shared_ptr<RunnerService> service_;
};

} // namespace vorlane
