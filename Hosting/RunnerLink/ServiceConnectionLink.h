// The runner link's byte exchanges over a service connection to the runner program: each request
// one request of the connection under its method name, and the empty message in place of a
// reply the lost link never brought.
#pragma once

#include "Hosting/RunnerLink/RunnerByteLink.h"
#include "Platform/Ipc/ServiceConnection.h"

#include <memory>
#include <string>

namespace vorlane {

// Main thread only.
class ServiceConnectionLink final : public RunnerByteLink {
public:
    // Throws std::invalid_argument for a null connection.
    explicit ServiceConnectionLink(std::shared_ptr<platform::ServiceConnection> connection);

    platform::Task<LinkBytes> sendPoll(LinkBytes order) override;
    platform::Task<LinkBytes> sendInvoke(LinkBytes invocation) override;
    platform::Task<LinkBytes> sendDecorationIDs() override;
    platform::Task<LinkBytes> sendDecorate(LinkBytes request) override;
    // The image path out, the JSON true or false back; nothing else counts as true.
    platform::Task<bool> sendSetup(std::string imagePath);

    const std::shared_ptr<platform::ServiceConnection>& connection() const { return connection_; }

private:
    std::shared_ptr<platform::ServiceConnection> connection_;
};

} // namespace vorlane
