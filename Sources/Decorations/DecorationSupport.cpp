// The shared shape of the built-in decorations and their extensions.
#include "Sources/Decorations/DecorationSupport.h"

#include "Engine/Rendering/BadgeKindSettings.h"

#include <utility>

namespace vorlane {

// Gives the decoration extensions one way to build their manifests, badges and ids, and one fixed
// order for contributing a badge decoration. The same descriptor goes to the context and to the
// settings page, so both describe the same kind.
ExtensionManifest decorationManifest(std::string id, std::string name, std::string summary,
                                     std::vector<ContributionKind> contributes) {
    ExtensionManifest manifest;
    manifest.id = std::move(id);
    // Copied rather than moved, because name is used again for the English title below; that last
    // use may move it.
    manifest.name = name;
    manifest.summary = std::move(summary);
    manifest.contributes = std::move(contributes);
    manifest.minimumHostVersion = SemanticVersion{1, 0, 0};
    manifest.version = SemanticVersion{1, 0, 0};
    manifest.userMayDisable = true;
    manifest.strings.en = {{"title", std::move(name)}};
    return manifest;
}

CodableBadge decorationBadge(BadgeCorner corner, std::string kind, CodableBadge::Value value,
                             BadgeLookDeclaration looks) {
    return CodableBadge(corner, true, std::move(kind), std::move(value), std::move(looks));
}

RenderAttributes appendingBadge(const RenderAttributes& attributes, CodableBadge badge) {
    // Works on a copy, so the caller's attributes keep their badges as they were.
    RenderAttributes result = attributes;
    result.badges.push_back(std::move(badge));
    return result;
}

void contributeBadgeDecoration(ExtensionContext& context, const ExtensionManifest& manifest,
                               std::shared_ptr<ItemDecoration> decoration,
                               const BadgeKindDescriptor& descriptor) {
    (void)context.contribute(Contribution::itemDecoration(std::move(decoration)));
    (void)context.contribute(Contribution::badgeKind(descriptor));
    (void)context.settingsPane()->registerPage(
        SettingsPage{settingsPageID(manifest.id),
                     manifest.name,
                     BadgeKindSettings::producerSections({descriptor}),
                     {}});
}

// The id "a" gives "a.decoration" here and "a.settings" below; the suffixes keep an extension's
// two ids apart, and the same extension id gives the same results at every call.
std::string decorationID(const std::string& extensionID) {
    return extensionID + ".decoration";
}

std::string settingsPageID(const std::string& extensionID) {
    return extensionID + ".settings";
}

} // namespace vorlane
