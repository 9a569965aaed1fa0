// The record of what one activation of an extension registered, so it can be withdrawn as a
// whole: when the activation fails, is replaced by a reload, or is disabled.
#pragma once

#include "Engine/Extensions/ExtensionManifest.h"
#include "Platform/Lifetime/Disposable.h"

#include <memory>
#include <vector>

namespace vorlane {

// Main thread only. One per activation. Running it ends the activation for good: the record
// closes, and the context that fed it admits nothing more.
class Rollback final {
public:
    explicit Rollback(ExtensionManifest manifest);
    Rollback(const Rollback&) = delete;
    Rollback& operator=(const Rollback&) = delete;

    const ExtensionManifest& manifest() const { return manifest_; }
    // The live tokens, earliest first.
    const std::vector<std::shared_ptr<platform::Disposable>>& disposables() const {
        return disposables_;
    }
    // True until the first run().
    bool isOpen() const { return open_; }

    // Keeps the token. A token handed in once the record is closed is disposed at once, so
    // nothing can outlive the activation. Throws std::invalid_argument for a null token.
    void append(std::shared_ptr<platform::Disposable> token);

    // Closes the record and disposes its tokens from the last appended to the first, then
    // forgets them. Disposing never fails; running again does nothing more.
    void run();

private:
    ExtensionManifest manifest_;
    std::vector<std::shared_ptr<platform::Disposable>> disposables_;
    bool open_ = true;
};

} // namespace vorlane
