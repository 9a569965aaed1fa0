// What the bar controller asks of the extension scanner: load a built-in candidate unless the
// user switched it off, keep the withdraw and restore actions of a built-in feature, and look
// for the extension images the user installed.
#pragma once

#include "Engine/Extensions/ExtensionCandidate.h"
#include "Engine/Loading/ActivationStatus.h"

#include <functional>
#include <string>

namespace vorlane {

// Main thread only.
class ExtensionScanning {
public:
    virtual ~ExtensionScanning() = default;

    // The loader's outcome when the user has not switched the extension off; otherwise the
    // extension is recorded as disabled and the answer is not active.
    virtual ActivationStatus loadBundled(const ExtensionCandidate& candidate) = 0;
    // Replaces the actions run when the user turns that built-in feature off (after it was
    // deactivated) and on again.
    virtual void registerBundledLifecycleHooks(const std::string& id,
                                               std::function<void()> onWithdraw,
                                               std::function<void()> onRestore) = 0;
    // Looks at the extensions folder afresh and loads what may run.
    virtual void scan() = 0;
};

} // namespace vorlane
