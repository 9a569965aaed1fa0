// The source registry with registration: what an extension's context hands out for adding item
// sources to the resolution host and signalling them.
#pragma once

#include "Engine/Resolution/ItemSource.h"
#include "Engine/Resolution/SourceRegistry.h"
#include "Platform/Lifetime/Disposable.h"

#include <memory>

namespace vorlane {

class SourceRegistration : public SourceRegistry {
public:
    // Adds the source until the token is disposed; disposing it withdraws the source and its
    // items. Throws ExtensionError::duplicateSourceID with the identifier when a registered
    // source already has the source's identifier.
    virtual std::shared_ptr<platform::Disposable>
    registerSource(std::shared_ptr<ItemSource> source) = 0;
};

} // namespace vorlane
