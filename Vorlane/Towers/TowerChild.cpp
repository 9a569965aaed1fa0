// What a tower's cells and rows share about the child they show: the pictures its image
// references resolve to, whether it can be closed, and its accessibility identifier.
#include "Vorlane/Towers/TowerChild.h"

#include "Sources/Windows/WindowSource.h"

#include <algorithm>

namespace vorlane {

namespace {

constexpr std::string_view headerIconPrefix = "tower-header-icon:";
constexpr std::string_view childIdentifierPrefix = "vorlane.child.";

} // namespace

BoxItemView::ResolveImage towerChildImageResolver(const TowerChild& child) {
    const std::string headerToken = std::string(headerIconPrefix) + child.identity.token;
    return [child, headerToken](const ImageRef& ref) -> std::optional<LeafImage> {
        if (const auto* host = ref.as<ImageRef::HostImage>()) {
            if (ItemIdentity{host->token} == ItemIdentity{headerToken}) {
                return LeafImage{child.appIcon};
            }
            if (ItemIdentity{host->token} == child.identity) {
                return LeafImage{child.image};
            }
        }
        return LeafImage{child.reshapedImage.value_or(child.image)};
    };
}

ImageRef towerHeaderIconRef(const ItemIdentity& identity) {
    return ImageRef::hostImage(std::string(headerIconPrefix) + identity.token);
}

bool canCloseTowerChild(const TowerChild& child) {
    return std::find(child.capabilityKeys.begin(), child.capabilityKeys.end(),
                     WindowSource::closeVerb) != child.capabilityKeys.end();
}

std::string towerChildAccessibilityIdentifier(const ItemIdentity& identity) {
    return std::string(childIdentifierPrefix) + identity.token;
}

} // namespace vorlane
