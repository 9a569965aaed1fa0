// The launching mark.
#include "Sources/Decorations/LaunchingMarkDecoration.h"

#include "Platform/Scheduling/MainThread.h"
#include "Sources/Decorations/DecorationActivationError.h"
#include "Sources/Decorations/DecorationSupport.h"
#include "Sources/Windows/WindowSource.h"

#include <algorithm>
#include <utility>

namespace vorlane {

// Puts a dot on items whose application the service lists as launching. decorate takes the bundle
// identifier from the item's traits, asks the service and returns the attributes as received when
// there is no match. Activation resolves the service before it builds the decoration, then
// contributes through the shared helper.
const BadgeLookDeclaration& LaunchingMarkDecoration::declaredLooks() {
    static const BadgeLookDeclaration looks(BadgeLook::dot, {BadgeLook::dot});
    return looks;
}

CodableColor LaunchingMarkDecoration::defaultTint() {
    return DecorationColors::accentBlue;
}

LaunchingMarkDecoration::LaunchingMarkDecoration(std::string id,
                                                 std::shared_ptr<LaunchingService> reader)
    : id_(std::move(id)), reader_(std::move(reader)) {}

RenderAttributes LaunchingMarkDecoration::decorate(const RenderAttributes& attributes,
                                                   const ItemFacts& facts) {
    platform::assertMainThread("LaunchingMarkDecoration.decorate");
    const auto bundleID = WindowSource::bundleID(facts.traits);
    // Items that name no application leave here, before the service is asked.
    if (!bundleID) {
        return attributes;
    }
    // One local list serves both find and end, whose iterators must come from the same container.
    // The search stops at the first match, so an identifier listed twice still adds one badge.
    const auto launching = reader_->launchingBundleIDs();
    if (std::ranges::find(launching, *bundleID) == launching.end()) {
        return attributes;
    }
    return appendingBadge(
        attributes,
        decorationBadge(BadgeCorner{BadgeCorner::AxisEnd::start, BadgeCorner::AxisEnd::start},
                        std::string(badgeKind), CodableBadge::Value::text("", defaultTint()),
                        declaredLooks()));
}

LaunchingMarkExtension::LaunchingMarkExtension(std::string id)
    : manifest_(decorationManifest(std::move(id), "App Starting",
                                   "Marks an app icon while the application is starting.",
                                   {ContributionKind::itemDecoration, ContributionKind::badgeKind,
                                    ContributionKind::settingsPane})) {}

void LaunchingMarkExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("LaunchingMarkExtension.activate");
    auto reader = requireDecorationService<LaunchingService, LaunchingMarkActivationError>(
        *context, LaunchingService::serviceKey);
    auto decoration =
        std::make_shared<LaunchingMarkDecoration>(decorationID(manifest_.id), std::move(reader));
    // This overload takes the visibility from the decoration's own static, so the kind is declared
    // with ownRow().
    const BadgeKindDescriptor descriptor =
        badgeKindDescriptor<LaunchingMarkDecoration>(manifest_.id);
    contributeBadgeDecoration(*context, manifest_, std::move(decoration), descriptor);
}

} // namespace vorlane
