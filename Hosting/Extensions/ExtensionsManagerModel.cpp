/*
 * Passes the page's verbs to a shared scanner and stores no rows, so a caller sees a change by
 * calling rows() again. Switching and removing are followed by a scan from here, while consent
 * leaves the scan to the scanner.
 */
#include "Hosting/Extensions/ExtensionsManagerModel.h"

#include <stdexcept>

namespace vorlane {

ExtensionsManagerModel::ExtensionsManagerModel(std::shared_ptr<ExtensionScanner> scanner)
    : scanner_(std::move(scanner)) {
    if (!scanner_) {
        throw std::invalid_argument("ExtensionsManagerModel: null scanner");
    }
}

std::vector<InstalledExtension> ExtensionsManagerModel::rows() const {
    return scanner_->installedExtensions();
}

void ExtensionsManagerModel::setEnabled(bool enabled, const std::string& id) {
    if (enabled) {
        scanner_->enable(id);
    } else {
        (void)scanner_->disable(id);
    }
    // Runs after a refused disable too, since that result is dropped.
    scanner_->scan();
}

void ExtensionsManagerModel::consent(const std::string& id) {
    // The scanner rescans after a consent it grants.
    scanner_->consent(id);
}

void ExtensionsManagerModel::remove(const std::string& id) {
    scanner_->remove(id);
    scanner_->scan();
}

} // namespace vorlane
