// The unresponsive mark.
#include "Sources/Decorations/UnresponsiveMarkDecoration.h"

#include "Engine/Model/HostServiceKeys.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Decorations/DecorationActivationError.h"
#include "Sources/Decorations/DecorationSupport.h"
#include "Sources/Windows/WindowSource.h"

#include <algorithm>
#include <utility>

namespace vorlane {

const BadgeLookDeclaration& UnresponsiveMarkDecoration::declaredLooks() {
    static const BadgeLookDeclaration looks(BadgeLook::dot, {BadgeLook::dot});
    return looks;
}

CodableColor UnresponsiveMarkDecoration::defaultTint() {
    return DecorationColors::unresponsiveGrey;
}

UnresponsiveMarkDecoration::UnresponsiveMarkDecoration(
    std::string id, std::shared_ptr<UnresponsivenessService> reader)
    : id_(std::move(id)), reader_(std::move(reader)) {}

UnresponsiveMarkDecoration::~UnresponsiveMarkDecoration() {
    if (auto action = std::exchange(whenReleased_, nullptr)) {
        action();
    }
}

RenderAttributes UnresponsiveMarkDecoration::decorate(const RenderAttributes& attributes,
                                                      const ItemFacts& facts) {
    platform::assertMainThread("UnresponsiveMarkDecoration.decorate");
    const auto bundleID = WindowSource::bundleID(facts.traits);
    if (!bundleID) {
        return attributes;
    }
    const auto unresponsive = reader_->unresponsiveBundleIDs();
    if (std::ranges::find(unresponsive, *bundleID) == unresponsive.end()) {
        return attributes;
    }
    return appendingBadge(
        attributes,
        decorationBadge(BadgeCorner{BadgeCorner::AxisEnd::start, BadgeCorner::AxisEnd::end},
                        std::string(badgeKind), CodableBadge::Value::text("", defaultTint()),
                        declaredLooks()));
}

UnresponsiveMarkExtension::UnresponsiveMarkExtension(std::string id)
    : manifest_(decorationManifest(std::move(id), "App Not Responding",
                                   "Marks an app icon while the application has stopped answering.",
                                   {ContributionKind::itemDecoration, ContributionKind::badgeKind,
                                    ContributionKind::settingsPane})) {}

void UnresponsiveMarkExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("UnresponsiveMarkExtension.activate");
    auto reader =
        requireDecorationService<UnresponsivenessService, UnresponsiveMarkActivationError>(
            *context, HostServiceKeys::unresponsiveness);
    context_ = context;
    liveContext_ = context;
    std::weak_ptr<UnresponsiveMarkExtension> weakSelf = weak_from_this();
    const std::string ownDecorationID = decorationID(manifest_.id);
    auto decoration = std::make_shared<UnresponsiveMarkDecoration>(ownDecorationID, reader);
    decoration->whenReleased([weakSelf, released = std::weak_ptr<ExtensionContext>(context)] {
        const auto self = weakSelf.lock();
        if (self && self->liveContext_ && self->liveContext_ == released.lock()) {
            self->liveContext_.reset();
        }
    });
    const BadgeKindDescriptor descriptor =
        badgeKindDescriptor<UnresponsiveMarkDecoration>(manifest_.id);
    contributeBadgeDecoration(*context, manifest_, std::move(decoration), descriptor);

    reader->setOnChange([weakSelf, ownDecorationID] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        if (const auto live = self->context_.lock()) {
            live->invalidateDecoration(ownDecorationID);
        }
    });
}

} // namespace vorlane
