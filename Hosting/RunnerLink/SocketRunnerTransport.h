// The host's transport to an extension in the runner program, over a service connection: the
// set-up that names the extension's image, then polls and invocations coded as on every runner
// link.
#pragma once

#include "Hosting/RunnerLink/ByteRunnerTransport.h"
#include "Hosting/RunnerLink/RunnerProcessTransport.h"
#include "Hosting/RunnerLink/RunnerTransport.h"
#include "Hosting/RunnerLink/ServiceConnectionLink.h"
#include "Platform/Ipc/ServiceConnection.h"

#include <memory>
#include <string>

namespace vorlane {

// Main thread only. Nothing fails: replies that are not JSON give the empty list or absent, and
// so does a link lost before its reply (every call waiting then ends at once).
class SocketRunnerTransport final : public RunnerProcessTransport {
public:
    // Throws std::invalid_argument for a null connection.
    explicit SocketRunnerTransport(std::shared_ptr<platform::ServiceConnection> connection);

    // Asks the runner to load the extension image at the path: true once its extension is ready;
    // false when it is not, for any other reply and when the link is lost.
    platform::Task<bool> setup(std::string imagePath) override;
    platform::Task<std::vector<WireSourceItem>> pollItems(std::vector<OrderedItem> order) override;
    platform::Task<CapabilityInvocationResult> invoke(CapabilityInvocation invocation) override;
    platform::Task<std::vector<std::string>> decorationIDs() override;
    platform::Task<std::optional<WireDecorationResult>>
    decorate(DecorationRequest request) override;

    const std::shared_ptr<platform::ServiceConnection>& connection() const {
        return link_->connection();
    }

private:
    std::shared_ptr<ServiceConnectionLink> link_;
    ByteRunnerTransport bytes_;
};

} // namespace vorlane
