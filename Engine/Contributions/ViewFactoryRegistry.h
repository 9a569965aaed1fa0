// Where an extension registers a live item view factory under the key an item's look
// names it by.
#pragma once

#include "Engine/Contributions/ItemViewFactory.h"
#include "Platform/Lifetime/Disposable.h"

#include <memory>
#include <string>

namespace vorlane {

class ViewFactoryRegistry {
public:
    virtual ~ViewFactoryRegistry() = default;

    // May throw ExtensionError; the token ends the registration.
    virtual std::shared_ptr<platform::Disposable>
    registerFactory(std::string key, std::shared_ptr<ItemViewFactory> factory) = 0;
};

} // namespace vorlane
