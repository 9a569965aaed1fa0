// Host services in a keyed table: seeded with the host's own services, extended by bindings
// that last until their tokens are disposed.
#pragma once

#include "Engine/Extensions/HostServiceResolving.h"

#include <map>
#include <memory>
#include <string>

namespace vorlane {

// Main thread only. Its tokens refer to it weakly, so it is made only through create().
class ServiceTable final : public HostServiceResolving,
                           public std::enable_shared_from_this<ServiceTable> {
public:
    using Services = std::map<std::string, std::shared_ptr<HostService>>;

    // Throws std::invalid_argument when the seed holds a null service.
    static std::shared_ptr<ServiceTable> create(Services seed = {});

    ServiceTable(const ServiceTable&) = delete;
    ServiceTable& operator=(const ServiceTable&) = delete;

    std::shared_ptr<HostService> service(const std::string& key) const override;
    // Throws ExtensionError::duplicateServiceKey when the key is bound (nothing changes), and
    // std::invalid_argument for a null service. The token removes the key on its first
    // dispose() while the table exists; later calls do nothing. Keys are compared as bytes.
    std::shared_ptr<platform::Disposable> bind(std::shared_ptr<HostService> service,
                                               const std::string& key) override;

private:
    explicit ServiceTable(Services seed);

    Services services_;
};

} // namespace vorlane
