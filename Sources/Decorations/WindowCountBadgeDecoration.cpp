// The window-count badge.
#include "Sources/Decorations/WindowCountBadgeDecoration.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Decorations/DecorationSupport.h"

#include <utility>

namespace vorlane {

const BadgeLookDeclaration& WindowCountBadgeDecoration::declaredLooks() {
    static const BadgeLookDeclaration looks(BadgeLook::value, {BadgeLook::value, BadgeLook::dot});
    return looks;
}

CodableColor WindowCountBadgeDecoration::defaultTint() {
    return DecorationColors::accentBlue;
}

WindowCountBadgeDecoration::WindowCountBadgeDecoration(std::string id, BadgeCorner badgeCorner)
    : id_(std::move(id)),
      filter_(ItemFilter{.capabilityKeys = TextSet{std::string(CapabilityKeys::expandable)}}),
      badgeCorner_(badgeCorner) {}

RenderAttributes WindowCountBadgeDecoration::decorate(const RenderAttributes& attributes,
                                                      const ItemFacts& facts) {
    platform::assertMainThread("WindowCountBadgeDecoration.decorate");
    const auto count = WindowCountTraits::count(facts.traits);
    if (!count || *count < minimumBadgedCount) {
        return attributes;
    }
    return appendingBadge(attributes, decorationBadge(badgeCorner_, std::string(badgeKind),
                                                      CodableBadge::Value::text(
                                                          std::to_string(*count), defaultTint()),
                                                      declaredLooks()));
}

WindowCountBadgeExtension::WindowCountBadgeExtension(std::string id,
                                                     BadgeVisibilityDeclaration visibility)
    : manifest_(decorationManifest(std::move(id), "Window Count",
                                   "Badges a grouped app icon with the number of windows it has.",
                                   {ContributionKind::itemDecoration, ContributionKind::badgeKind,
                                    ContributionKind::settingsPane})),
      visibility_(std::move(visibility)) {}

void WindowCountBadgeExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("WindowCountBadgeExtension.activate");
    const BadgeCorner corner{BadgeCorner::AxisEnd::end, BadgeCorner::AxisEnd::start};
    auto decoration =
        std::make_shared<WindowCountBadgeDecoration>(decorationID(manifest_.id), corner);
    BadgeKindDescriptor descriptor =
        badgeKindDescriptor<WindowCountBadgeDecoration>(manifest_.id, visibility_);
    descriptor.corner = corner;
    contributeBadgeDecoration(*context, manifest_, std::move(decoration), descriptor);
}

} // namespace vorlane
