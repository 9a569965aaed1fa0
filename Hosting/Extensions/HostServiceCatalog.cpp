// The host service catalog forwards to its table unchanged.
#include "Hosting/Extensions/HostServiceCatalog.h"

#include <utility>

namespace vorlane {

// The seed arrives by value and is moved on into the table.
HostServiceCatalog::HostServiceCatalog(ServiceTable::Services seed)
    : table_(ServiceTable::create(std::move(seed))) {}

std::shared_ptr<HostService> HostServiceCatalog::service(const std::string& key) const {
    return table_->service(key);
}

std::shared_ptr<platform::Disposable> HostServiceCatalog::bind(std::shared_ptr<HostService> service,
                                                               const std::string& key) {
    // The table's token is returned as it is and not kept here, so the caller must hold it to
    // unbind later.
    return table_->bind(std::move(service), key);
}

} // namespace vorlane
