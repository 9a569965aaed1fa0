// The host's directory of services by key, which extensions look up and publish into: a
// service table seeded with the host's own services.
#pragma once

#include "Engine/Extensions/HostServiceResolving.h"
#include "Engine/Extensions/ServiceTable.h"

#include <memory>
#include <string>

namespace vorlane {

// Main thread only, like its table.
class HostServiceCatalog final : public HostServiceResolving {
public:
    // The table starts as a copy of the seed. Throws std::invalid_argument when the seed holds a
    // null service.
    explicit HostServiceCatalog(ServiceTable::Services seed);

    std::shared_ptr<HostService> service(const std::string& key) const override;
    // Throws ExtensionError::duplicateServiceKey when the key is bound; the token removes the
    // key on its first dispose() while the table exists.
    std::shared_ptr<platform::Disposable> bind(std::shared_ptr<HostService> service,
                                               const std::string& key) override;

    const std::shared_ptr<ServiceTable>& table() const { return table_; }

private:
    std::shared_ptr<ServiceTable> table_;
};

} // namespace vorlane
