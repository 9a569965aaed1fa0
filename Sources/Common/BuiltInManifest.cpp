// Building a built-in source extension's manifest.
#include "Sources/Common/BuiltInManifest.h"

#include <utility>

namespace vorlane {

ExtensionManifest builtInSourceManifest(std::string id, std::string name, std::string summary,
                                        std::vector<ContributionKind> contributes) {
    ExtensionManifest manifest;
    manifest.id = std::move(id);
    manifest.name = std::move(name);
    manifest.summary = std::move(summary);
    manifest.contributes = std::move(contributes);
    manifest.minimumHostVersion = SemanticVersion{1, 0, 0};
    manifest.version = SemanticVersion{1, 0, 0};
    manifest.userMayDisable = true;
    manifest.strings.en = {{"title", manifest.name}};
    return manifest;
}

} // namespace vorlane
