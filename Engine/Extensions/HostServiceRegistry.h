// Where an extension publishes a host service under a key for other extensions to look up.
#pragma once

#include "Engine/Extensions/HostService.h"
#include "Platform/Lifetime/Disposable.h"

#include <memory>
#include <string>

namespace vorlane {

class HostServiceRegistry {
public:
    virtual ~HostServiceRegistry() = default;

    // Publishes the service under the key until the token is disposed. May throw ExtensionError
    // (a key is published once at a time: duplicateServiceKey).
    virtual std::shared_ptr<platform::Disposable>
    registerService(std::shared_ptr<HostService> service, const std::string& key) = 0;
};

} // namespace vorlane
