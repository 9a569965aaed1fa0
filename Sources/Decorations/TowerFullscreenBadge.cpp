// The tower full-screen badge.
#include "Sources/Decorations/TowerFullscreenBadge.h"

#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Decorations/DecorationSupport.h"

namespace vorlane::TowerFullscreenBadge {

const BadgeLookDeclaration& declaredLooks() {
    static const BadgeLookDeclaration looks(BadgeLook::picture,
                                            {BadgeLook::picture, BadgeLook::dot});
    return looks;
}

ImageRef icon() {
    return ImageRef::systemSymbol("arrow.up.forward.app");
}

CodableColor defaultTint() {
    return DecorationColors::accentBlue;
}

std::optional<CodableBadge> badge(const TextSet& traits) {
    if (!textSetContains(traits, SignifyTraits::fullscreen)) {
        return std::nullopt;
    }
    return decorationBadge(BadgeCorner{BadgeCorner::AxisEnd::end, BadgeCorner::AxisEnd::end},
                           std::string(badgeKind), CodableBadge::Value::picture(icon()),
                           declaredLooks());
}

} // namespace vorlane::TowerFullscreenBadge
