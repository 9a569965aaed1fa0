// The notification count badge.
#include "Sources/Decorations/NotificationBadgeDecoration.h"

#include "Engine/Model/HostServiceKeys.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Decorations/DecorationActivationError.h"
#include "Sources/Decorations/DecorationSupport.h"
#include "Sources/Windows/WindowSource.h"

#include <utility>

namespace vorlane {

const BadgeLookDeclaration& NotificationBadgeDecoration::declaredLooks() {
    static const BadgeLookDeclaration looks(BadgeLook::value, {BadgeLook::value, BadgeLook::dot});
    return looks;
}

CodableColor NotificationBadgeDecoration::defaultTint() {
    return DecorationColors::notificationRed;
}

NotificationBadgeDecoration::NotificationBadgeDecoration(
    std::string id, std::shared_ptr<NotificationBadgeService> reader)
    : id_(std::move(id)), reader_(std::move(reader)) {}

RenderAttributes NotificationBadgeDecoration::decorate(const RenderAttributes& attributes,
                                                       const ItemFacts& facts) {
    platform::assertMainThread("NotificationBadgeDecoration.decorate");
    const auto bundleID = WindowSource::bundleID(facts.traits);
    if (!bundleID) {
        return attributes;
    }
    const auto counts = reader_->counts();
    const auto found = counts.find(*bundleID);
    if (found == counts.end() || found->second < 1) {
        return attributes;
    }
    return appendingBadge(
        attributes,
        decorationBadge(BadgeCorner{BadgeCorner::AxisEnd::end, BadgeCorner::AxisEnd::end},
                        std::string(badgeKind),
                        CodableBadge::Value::text(std::to_string(found->second), defaultTint()),
                        declaredLooks()));
}

NotificationBadgeExtension::NotificationBadgeExtension(std::string id)
    : manifest_(decorationManifest(std::move(id), "Notifications",
                                   "Badges an app icon with its live notification count.",
                                   {ContributionKind::itemDecoration, ContributionKind::badgeKind,
                                    ContributionKind::settingsPane})) {}

void NotificationBadgeExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("NotificationBadgeExtension.activate");
    auto reader =
        requireDecorationService<NotificationBadgeService, NotificationBadgeActivationError>(
            *context, HostServiceKeys::notificationBadges);
    auto decoration = std::make_shared<NotificationBadgeDecoration>(decorationID(manifest_.id),
                                                                    std::move(reader));
    const BadgeKindDescriptor descriptor =
        badgeKindDescriptor<NotificationBadgeDecoration>(manifest_.id);
    contributeBadgeDecoration(*context, manifest_.id, manifest_.name, std::move(decoration),
                              descriptor);
}

} // namespace vorlane
