// The shared shape of the built-in strategy extensions' manifests.
#include "Strategies/Common/BuiltInManifest.h"

#include <utility>

namespace vorlane {

// Fills in the manifest fields the built-in extensions share and takes the rest from its
// arguments.
ExtensionManifest builtInManifest(std::string id, std::string title, std::string summary,
                                  std::vector<ContributionKind> contributes) {
    ExtensionManifest manifest;
    manifest.id = std::move(id);
    // Copied rather than moved, because the same text is still needed for the English "title"
    // string below, where it is moved.
    manifest.name = title;
    manifest.summary = std::move(summary);
    manifest.contributes = std::move(contributes);
    manifest.minimumHostVersion = SemanticVersion{1, 0, 0};
    manifest.version = SemanticVersion{1, 0, 0};
    manifest.userMayDisable = true;
    manifest.strings.en = {{"title", std::move(title)}};
    return manifest;
}

} // namespace vorlane
