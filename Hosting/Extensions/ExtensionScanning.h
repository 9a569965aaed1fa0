// What the bar controller asks of the extension scanner: load a built-in candidate unless the
// user switched it off, keep the withdraw and restore actions of a built-in feature, and look
// for the extension images the user installed.
#pragma once

#include "Engine/Extensions/ExtensionCandidate.h"
#include "Engine/Loading/ActivationStatus.h"

#include <functional>
#include <memory>
#include <string>

namespace vorlane {

class ExtensionScanner;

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
    // From now on, finds what is copied into the extensions folder while the bar runs; a scanner
    // that keeps no folder watches nothing.
    virtual void watchFolder() {}
    // The scanner of the extensions folder, as the settings window's extension manager lists and
    // edits it; none for a scanner that keeps no folder.
    virtual std::shared_ptr<ExtensionScanner> folderScanner() { return nullptr; }
};

} // namespace vorlane
