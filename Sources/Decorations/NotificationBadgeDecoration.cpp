// The notification count badge.
#include "Sources/Decorations/NotificationBadgeDecoration.h"

#include "Engine/Model/HostServiceKeys.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Decorations/DecorationActivationError.h"
#include "Sources/Decorations/DecorationSupport.h"
#include "Sources/Windows/WindowSource.h"

#include <utility>

namespace vorlane {

namespace {

// Where the count sits while the user pins no corner.
constexpr BadgeCorner badgeCorner{BadgeCorner::AxisEnd::end, BadgeCorner::AxisEnd::end};

} // namespace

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

void NotificationBadgeDecoration::reapplyOnChanges(NotificationCountChanges& changes,
                                                   std::shared_ptr<ExtensionContext> context) {
    context_ = std::move(context);
    const std::weak_ptr<NotificationBadgeDecoration> weakSelf = weak_from_this();
    observation_ = changes.observeCountChanges([weakSelf] {
        if (const auto self = weakSelf.lock(); self && self->context_) {
            self->context_->invalidateDecoration(self->id_);
        }
    });
}

NotificationBadgeDecoration::~NotificationBadgeDecoration() {
    if (const auto observation = std::exchange(observation_, nullptr)) {
        observation->dispose();
    }
}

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
        decorationBadge(badgeCorner, std::string(badgeKind),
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
    const std::string ownDecorationID = decorationID(manifest_.id);
    const auto changes = std::dynamic_pointer_cast<NotificationCountChanges>(reader);
    auto decoration =
        std::make_shared<NotificationBadgeDecoration>(ownDecorationID, std::move(reader));
    const std::weak_ptr<NotificationBadgeDecoration> contributed = decoration;
    BadgeKindDescriptor descriptor = badgeKindDescriptor<NotificationBadgeDecoration>(manifest_.id);
    descriptor.corner = badgeCorner;
    contributeBadgeDecoration(*context, manifest_, std::move(decoration), descriptor);

    // Observed only once the decoration is the host's, as a change would ask for it again.
    if (const auto held = contributed.lock(); held && changes) {
        held->reapplyOnChanges(*changes, context);
    }
}

} // namespace vorlane
