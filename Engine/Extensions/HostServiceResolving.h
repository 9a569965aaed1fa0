// The directory of host services by key: what extensions look up and publish into.
#pragma once

#include "Engine/Extensions/HostService.h"
#include "Platform/Lifetime/Disposable.h"

#include <memory>
#include <string>

namespace vorlane {

class HostServiceResolving {
public:
    virtual ~HostServiceResolving();
    // The service under the key, or null when nothing is published under it.
    virtual std::shared_ptr<HostService> service(const std::string& key) const = 0;
    // Publishes the service under the key until the returned token is disposed. Throws
    // ExtensionError::duplicateServiceKey when the key is taken.
    virtual std::shared_ptr<platform::Disposable> bind(std::shared_ptr<HostService> service,
                                                       const std::string& key) = 0;
};

} // namespace vorlane
