// The browser profile badge.
#include "Sources/Decorations/BrowserProfileBadgeDecoration.h"

#include "Engine/Model/HostServiceKeys.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Decorations/DecorationActivationError.h"
#include "Sources/Decorations/DecorationSupport.h"

#include <utility>

namespace vorlane {

// Marks an item with the initials and tint that the profile service holds for its identity token.
// Activation resolves the service first, wraps it in a decoration and passes that, with a
// descriptor built from the decoration type's statics, to the shared contribution helper. decorate
// then asks the service afresh on every call, so a changed mark shows at the next decoration.
const BadgeLookDeclaration& BrowserProfileBadgeDecoration::declaredLooks() {
    static const BadgeLookDeclaration looks(BadgeLook::value, {BadgeLook::value, BadgeLook::dot});
    return looks;
}

// Goes into the kind's descriptor; decorate draws with the tint of the mark it found instead.
CodableColor BrowserProfileBadgeDecoration::defaultTint() {
    return DecorationColors::profileGrey;
}

BrowserProfileBadgeDecoration::BrowserProfileBadgeDecoration(
    std::string id, std::shared_ptr<BrowserProfileService> reader)
    : id_(std::move(id)), reader_(std::move(reader)) {}

RenderAttributes BrowserProfileBadgeDecoration::decorate(const RenderAttributes& attributes,
                                                         const ItemFacts& facts) {
    platform::assertMainThread("BrowserProfileBadgeDecoration.decorate");
    // Held in a local so that find and end below refer to the same container and the found entry
    // stays valid until the badge is built from it.
    const auto marks = reader_->marks();
    const auto found = marks.find(facts.identity.token);
    if (found == marks.end()) {
        return attributes;
    }
    return appendingBadge(
        attributes,
        decorationBadge(BadgeCorner{BadgeCorner::AxisEnd::start, BadgeCorner::AxisEnd::start},
                        std::string(badgeKind),
                        CodableBadge::Value::text(found->second.initials, found->second.tint),
                        declaredLooks()));
}

// The three kinds listed here mirror what contributeBadgeDecoration adds on activation:
// decoration, badge kind and settings page. Keep the two in step.
BrowserProfileBadgeExtension::BrowserProfileBadgeExtension(std::string id)
    : manifest_(decorationManifest(std::move(id), "Browser Profile",
                                   "Badges a browser window with the profile it belongs to.",
                                   {ContributionKind::itemDecoration, ContributionKind::badgeKind,
                                    ContributionKind::settingsPane})) {}

void BrowserProfileBadgeExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("BrowserProfileBadgeExtension.activate");
    auto reader =
        requireDecorationService<BrowserProfileService, BrowserProfileBadgeActivationError>(
            *context, HostServiceKeys::browserProfiles);
    // The decoration becomes an owner of the service, so the service lives at least as long as the
    // decoration does.
    auto decoration = std::make_shared<BrowserProfileBadgeDecoration>(decorationID(manifest_.id),
                                                                      std::move(reader));
    const BadgeKindDescriptor descriptor =
        badgeKindDescriptor<BrowserProfileBadgeDecoration>(manifest_.id);
    contributeBadgeDecoration(*context, manifest_, std::move(decoration), descriptor);
}

} // namespace vorlane
