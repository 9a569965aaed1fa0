// The Extensions page's handle on the extension scanner: the rows it lists, read afresh each
// time, and the user's verbs (switch on or off, consent, remove), each ending with a rescan so
// the next read shows what came of it.
#pragma once

#include "Hosting/Extensions/ExtensionScanner.h"
#include "Hosting/Extensions/InstalledExtension.h"

#include <memory>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only. Checks nothing itself: the settings window offers consent only where a row
// can take it, the switch only where the user may disable, and confirms a removal first.
class ExtensionsManagerModel final {
public:
    // Throws std::invalid_argument for a null scanner.
    explicit ExtensionsManagerModel(std::shared_ptr<ExtensionScanner> scanner);

    // Discovered extensions in discovery order, then built-in ones by identifier.
    std::vector<InstalledExtension> rows() const;
    // A refused disable (an extension that may not be switched off) leaves the row as it was.
    void setEnabled(bool enabled, const std::string& id);
    // Does nothing unless the extension awaits consent.
    void consent(const std::string& id);
    // A discovered extension's image is deleted; a built-in one is only switched off.
    void remove(const std::string& id);

private:
    std::shared_ptr<ExtensionScanner> scanner_;
};

} // namespace vorlane
