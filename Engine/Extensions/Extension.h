// The interface every extension implements: its declaration, and the activation that registers
// what it contributes.
#pragma once

#include "Engine/Extensions/ExtensionContext.h"
#include "Engine/Extensions/ExtensionManifest.h"

#include <memory>

namespace vorlane {

class Extension {
public:
    virtual ~Extension();

    virtual const ExtensionManifest& manifest() const = 0;
    // Registers everything the extension contributes, on the main thread. A thrown error rolls
    // the activation back. The loader keeps neither the extension nor the context afterwards: an
    // extension that registers later keeps the context itself, and once its activation has ended
    // that context registers nothing more.
    virtual void activate(std::shared_ptr<ExtensionContext> context) = 0;
};

} // namespace vorlane
