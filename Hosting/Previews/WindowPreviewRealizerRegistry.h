// What any registry of window preview realizers offers: registering, and finding the realizer of
// a key.
#pragma once

#include "Hosting/Previews/WindowPreviewRealizer.h"
#include "Platform/Lifetime/Disposable.h"

#include <memory>
#include <string>

namespace vorlane {

// Main thread only.
class WindowPreviewRealizerRegistry {
public:
    using Realizer = WindowPreviewRealizer;

    virtual ~WindowPreviewRealizerRegistry();

    // Adds the realizer until the token is disposed.
    virtual std::shared_ptr<platform::Disposable>
    registerRealizer(std::shared_ptr<WindowPreviewRealizer> realizer) = 0;
    // The realizer that answers for the key, or null.
    virtual std::shared_ptr<WindowPreviewRealizer> realizer(const std::string& key) const = 0;
    virtual bool isRealizable(const std::string& key) const = 0;
};

} // namespace vorlane
