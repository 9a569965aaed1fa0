// The children of a tower: the live item made expandable for the tower, window children and
// tiles of windowless applications, and what a click, a close chip or a drag on a cell does.
#include "Vorlane/Towers/TowerCoordinator.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Rendering/RenderResolver.h"
#include "Engine/Rendering/ViewFactoryBinding.h"
#include "Engine/Resolution/NoArgs.h"
#include "Hosting/Interaction/PreviewThumbnailLayout.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/SourceItemList.h"
#include "Sources/Decorations/TowerFullscreenBadge.h"
#include "Sources/Windows/WindowSource.h"
#include "Strategies/Towers/HoverTowerOptions.h"
#include "Strategies/Towers/TowerEligibility.h"
#include "Vorlane/ItemViews/BoxItemView.h"

#include <nlohmann/json.hpp>

#include <string_view>
#include <utility>

namespace vorlane {
namespace {

// An expandable item carrying this trait leaves resolveLiveItem exactly as the host supplied it,
// so its children are neither flattened nor rebuilt as tower cells.
constexpr std::string_view leafExpansionTrait = "expansion:leaf";
constexpr std::string_view signifyPrefix = "signify:";

// Each of these four names is handed to platform::plantedFault at one place below; a true answer
// switches that single step to a different result.
constexpr std::string_view dropsSignifyTraitsFault = "tower-item-drops-signify-traits";
constexpr std::string_view labelledFromMemberFault = "tower-item-labelled-from-member";
constexpr std::string_view tileKeepsMemberTraitsFault = "tower-tile-keeps-member-traits";
constexpr std::string_view wrapperVendsMembersFault = "tower-wrapper-vends-members-unconverted";

bool hasKey(const SourceItem& item, std::string_view key) {
    return textSetContains(item.capabilities.keys(), key);
}

// The children behind an item's "expandable"; none when it fails or answers nothing.
platform::Task<std::vector<SourceItem>> expansionOf(SourceItem item) {
    // Cancellation is rethrown ahead of the catch-all. Otherwise a cancelled expansion would look
    // like an item without children, and flattenChildren would turn it into a tile.
    try {
        auto result =
            co_await item.capabilities.invoke<std::vector<SourceItem>>(CapabilityKeys::expandable);
        // An absent result falls through to the empty vector, so callers see a failed expansion
        // and an empty one as the same thing.
        if (result) {
            co_return std::move(*result);
        }
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
    }
    co_return std::vector<SourceItem>{};
}

// The caption of a look once resolved with no view factories; none when empty.
std::optional<std::string> resolvedLabel(const RenderSpec& render) {
    const NoViewFactories none;
    const ResolvedRender resolved = RenderResolver::resolve(render, none);
    if (const auto* attributes = resolved.as<ResolvedRender::Attributes>()) {
        // An empty caption counts as absent, which leaves the label of a cell unset instead of
        // blank.
        if (attributes->attributes.label && !attributes->attributes.label->empty()) {
            return attributes->attributes.label;
        }
    }
    return std::nullopt;
}

} // namespace

// Built once on first use, so the returned reference stays valid. resolveHover and resolveLiveItem
// both test eligibility against this set, which keeps them agreed on which items may have a tower.
const TextSet& TowerCoordinator::windowVerbKeys() {
    static const TextSet keys{std::string(WindowSource::closeVerb),
                              std::string(WindowSource::minimizeVerb)};
    return keys;
}

// Selects by prefix alone: from "signify:a" and "expansion:leaf" only "signify:a" is kept.
TextSet TowerCoordinator::signifyTraits(const TextSet& traits) {
    TextSet kept;
    for (const auto& trait : traits) {
        if (trait.starts_with(signifyPrefix)) {
            kept.insert(trait);
        }
    }
    return kept;
}

// Merges two items: identity and caption come from the child, placement and application trait from
// the parent. flattenChildren may pass the same item in both roles when a member stands for
// itself.
SourceItem TowerCoordinator::makeTowerChildItem(const SourceItem& child, const SourceItem& parent) {
    SourceItem item;
    // Only the id is derived, so token "7" gives "item.window.7". The identity is copied
    // unchanged, because the verbs that activate or close a child are invoked with the identity.
    item.id = "item.window." + child.identity.token;
    item.identity = child.identity;
    item.placement = parent.placement;
    TextSet traits;
    // The application is read from the parent's traits. A parent that yields no bundle identifier
    // leaves the child without an application trait.
    if (const auto bundleID = NonWindowPreviewProvider::fallbackIconBundleID(parent.traits)) {
        traits.insert(AppTrait::make(*bundleID));
    }
    if (!platform::plantedFault(dropsSignifyTraitsFault)) {
        for (const auto& trait : signifyTraits(child.traits)) {
            traits.insert(trait);
        }
    }
    RenderAttributes attributes;
    attributes.label = resolvedLabel(
        platform::plantedFault(labelledFromMemberFault) ? parent.render : child.render);
    // The badge is chosen from the collected traits, so this must follow the copying of the
    // signify traits and precede the move of the set into the item.
    if (const auto badge = TowerFullscreenBadge::badge(traits)) {
        attributes.badges.push_back(*badge);
    }
    attributes.opacity = 1;
    item.render = RenderSpec::composed(std::move(attributes));
    // Declares three keys and vends no handler here. Since "expandable" is not among them,
    // routeChildActivate sends such an item to activation and does not open it in place.
    item.capabilities = CapabilitySet(TextSet{std::string(CapabilityKeys::activate),
                                              std::string(WindowSource::closeVerb),
                                              std::string(WindowSource::minimizeVerb)});
    item.traits = std::move(traits);
    return item;
}

// Answers nothing once the host is gone; zeroWindowTile then captions the tile with the bundle
// identifier.
std::optional<std::string>
TowerCoordinator::runningApplicationName(const std::string& bundleID) const {
    const auto host = host_.lock();
    return host ? host->runningApplicationName(bundleID) : std::nullopt;
}

// Capturing this is enough here, because the static overload calls the function only before it
// returns and does not store it.
SourceItem TowerCoordinator::zeroWindowTile(const SourceItem& child) const {
    return zeroWindowTile(
        child, [this](const std::string& bundleID) { return runningApplicationName(bundleID); });
}

// Stands in for a member that expanded to nothing. It keeps the member's id, identity and
// placement, but rebuilds look, traits and capabilities from scratch.
SourceItem TowerCoordinator::zeroWindowTile(const SourceItem& child,
                                            const ApplicationNames& names) {
    SourceItem tile;
    tile.id = child.id;
    tile.identity = child.identity;
    tile.placement = child.placement;
    // With no keys the tile offers neither the window verbs nor another expansion.
    tile.capabilities = CapabilitySet::empty();
    RenderAttributes attributes;
    if (const auto bundleID = NonWindowPreviewProvider::fallbackIconBundleID(child.traits)) {
        // The bundle identifier is the fallback in three cases: no lookup function, no answer, or
        // an empty name. For "a.b" with the name "" the caption is "a.b".
        const auto name = names ? names(*bundleID) : std::nullopt;
        attributes.label = name && !name->empty() ? *name : *bundleID;
        tile.traits = TextSet{AppTrait::make(*bundleID)};
    }
    if (platform::plantedFault(tileKeepsMemberTraitsFault)) {
        tile.traits = child.traits;
    }
    // The label can be empty here only if the bundle identifier itself was empty; it is then
    // removed so that no blank caption is set.
    if (attributes.label && attributes.label->empty()) {
        attributes.label.reset();
    }
    attributes.opacity = 1;
    tile.render = RenderSpec::composed(std::move(attributes));
    return tile;
}

std::vector<SourceItem>
TowerCoordinator::flattenChildren(const SourceItem& child,
                                  const std::vector<SourceItem>& children) const {
    return flattenChildren(child, children, [this](const std::string& bundleID) {
        return runningApplicationName(bundleID);
    });
}

// The result has at least one entry in every case. A member without "expandable" gives one cell
// for itself, an expandable one with no children gives one tile, and one with three children gives
// three cells in the same order.
std::vector<SourceItem> TowerCoordinator::flattenChildren(const SourceItem& child,
                                                          const std::vector<SourceItem>& children,
                                                          const ApplicationNames& names) {
    // The key decides before the list does: an empty list alone could not tell a plain window from
    // an application without windows.
    if (!hasKey(child, CapabilityKeys::expandable)) {
        return {makeTowerChildItem(child, child)};
    }
    if (children.empty()) {
        return {zeroWindowTile(child, names)};
    }
    std::vector<SourceItem> flattened;
    flattened.reserve(children.size());
    for (const auto& entry : children) {
        // The member is passed as parent, so each window takes its placement and application from
        // the member that owns it.
        flattened.push_back(makeTowerChildItem(entry, child));
    }
    return flattened;
}

SourceItem TowerCoordinator::expandingWrapper(const SourceItem& item,
                                              std::weak_ptr<TowerCoordinator> coordinator) {
    // The coordinator is checked at two moments. If it is gone when the expansion asks for names,
    // the wrapper answers no children; if it goes later, a single lookup answers nothing and the
    // bundle identifier is used. The weak pointer keeps the wrapper from extending the
    // coordinator's life.
    return wrapperOver(item, [coordinator]() -> std::optional<ApplicationNames> {
        if (coordinator.expired()) {
            return std::nullopt;
        }
        return ApplicationNames([coordinator](const std::string& bundleID) {
            const auto self = coordinator.lock();
            return self ? self->runningApplicationName(bundleID) : std::nullopt;
        });
    });
}

// Works without a coordinator: the optional is always filled, so this wrapper never drops its
// children for want of names.
SourceItem TowerCoordinator::passingWindowMembers(const SourceItem& item, ApplicationNames names) {
    return wrapperOver(
        item, [names = std::move(names)]() -> std::optional<ApplicationNames> { return names; });
}

SourceItem TowerCoordinator::wrapperOver(const SourceItem& item, NamesWhenExpanded names) {
    SourceItem wrapper = item;
    // The item's own capabilities are replaced as a whole, leaving "expandable" as the wrapper's
    // only key. The untouched original is kept in inner, since the handler must call the original
    // expansion and not its own.
    wrapper.capabilities = CapabilitySet();
    auto inner = std::make_shared<const SourceItem>(item);
    wrapper.capabilities.vend<NoArgs, std::vector<SourceItem>>(
        CapabilityKeys::expandable,
        [inner, names = std::move(names)](NoArgs) { return runWrapperExpansion(*inner, names); });
    return wrapper;
}

platform::Task<std::vector<SourceItem>>
TowerCoordinator::runWrapperExpansion(SourceItem inner, NamesWhenExpanded namesWhenExpanded) {
    // Goes down two levels, awaiting one expansion at a time. A child whose expansion fails still
    // adds an empty list, so grandchildren[i] always belongs to children[i].
    std::vector<SourceItem> children = co_await expansionOf(inner);
    std::vector<std::vector<SourceItem>> grandchildren;
    grandchildren.reserve(children.size());
    for (const auto& child : children) {
        grandchildren.push_back(co_await expansionOf(child));
    }
    // Checked after the last await, because the name lookups that follow may reach the coordinator
    // and its host.
    platform::assertMainThread("TowerCoordinator.expandingWrapper");
    if (platform::plantedFault(wrapperVendsMembersFault)) {
        co_return children;
    }
    // A wrapper whose coordinator is gone answers no child: only the coordinator names a tile's
    // application.
    const auto names = namesWhenExpanded ? namesWhenExpanded() : std::nullopt;
    std::vector<SourceItem> flattened;
    // The parts are joined in member order. An application A with two windows, an application B
    // with none and a plain window C give A's two windows, B's tile, then C.
    for (std::size_t index = 0; index < children.size() && names; ++index) {
        auto part = flattenChildren(children[index], grandchildren[index], *names);
        for (auto& entry : part) {
            flattened.push_back(std::move(entry));
        }
    }
    co_return flattened;
}

// Adds an "expandable" that answers the item itself. The answer is a copy taken before the key is
// added, so for an item that lacked the key flattenChildren sees a plain member and makes one
// window cell of it.
SourceItem TowerCoordinator::selfExpansion(const SourceItem& item) {
    SourceItem expanded = item;
    auto single = std::make_shared<const SourceItem>(item);
    expanded.capabilities.vend<NoArgs, std::vector<SourceItem>>(
        CapabilityKeys::expandable, [single](NoArgs) { return answerSingle(*single); });
    return expanded;
}

platform::Task<std::vector<SourceItem>> TowerCoordinator::answerSingle(SourceItem item) {
    co_return std::vector<SourceItem>{std::move(item)};
}

platform::Task<std::optional<SourceItem>> TowerCoordinator::resolveLiveItem(ItemIdentity identity) {
    const auto host = host_.lock();
    if (!host) {
        return noItem();
    }
    // The lookup starts here, while the host is held. The coroutine receives just the resulting
    // task and a weak pointer, so it does not itself hold the coordinator while it waits.
    return runResolveLiveItem(weak_from_this(), host->resolvedItem(std::move(identity)));
}

platform::Task<std::optional<SourceItem>> TowerCoordinator::noItem() {
    co_return std::nullopt;
}

platform::Task<std::optional<SourceItem>>
TowerCoordinator::runResolveLiveItem(std::weak_ptr<TowerCoordinator> weak,
                                     platform::Task<std::optional<SourceItem>> lookup) {
    std::optional<SourceItem> item = co_await std::move(lookup);
    // The coordinator may have gone during the lookup, so it is tested again before a wrapper is
    // built.
    if (!item || weak.expired()) {
        co_return std::nullopt;
    }
    const bool expandable = hasKey(*item, CapabilityKeys::expandable);
    // The leaf trait counts only together with "expandable"; without that key the item goes on to
    // the eligibility test below.
    if (expandable && textSetContains(item->traits, leafExpansionTrait)) {
        co_return item;
    }
    if (expandable) {
        co_return expandingWrapper(*item, weak);
    }
    if (TowerEligibility::isEligible(item->capabilities.keys(), windowVerbKeys())) {
        // Both layers are needed: selfExpansion supplies the item as its own single child, and the
        // wrapper turns that child into a tower cell.
        co_return expandingWrapper(selfExpansion(*item), weak);
    }
    co_return std::nullopt;
}

void TowerCoordinator::routeChildActivate(const ItemIdentity& identity) {
    platform::debugLog([&] { return "tower child activate routed for " + identity.token; });
    std::optional<SourceItem> item;
    // The item is copied out of the map, so the steps below do not depend on the entry staying
    // there. An unknown identity leaves it empty and still reaches activation.
    if (const auto found = towerChildItems_.find(identity); found != towerChildItems_.end()) {
        item = found->second;
    }
    if (!host_.expired()) {
        const HoverTowerGeometry geometry = readGeometry();
        if (geometry.nestedOpen == HoverTowerNestedOpen::inPlace && item &&
            hasKey(*item, CapabilityKeys::expandable)) {
            platform::debugLog([&] {
                return "tower child " + identity.token + " opening its own contents in place";
            });
            auto shared = std::make_shared<const SourceItem>(*item);
            // The nested tower takes the current group's stored frame as its anchor, or a zero
            // rectangle if none is stored. Its lookup answers the item already known, held by a
            // shared copy that outlives this call.
            openTower(item->identity, openGroupItemScreenFrame_.value_or(platform::Rect::zero()),
                      [shared]() { return knownItem(*shared); });
            return;
        }
    }
    dismissTowerIfOpen();
    platform::debugLog([&] { return "tower child " + identity.token + " dispatching activate"; });
    activateChild(identity, std::move(item));
}

platform::Task<std::optional<SourceItem>> TowerCoordinator::knownItem(SourceItem item) {
    co_return std::optional<SourceItem>(std::move(item));
}

void TowerCoordinator::activateChild(const ItemIdentity& identity, std::optional<SourceItem> item) {
    // Ends the warm period, so the next hover sample is not treated as a quick return to the bar.
    warmUntil_.reset();
    platform::spawn(*d_.executor, &TowerCoordinator::runActivate, weak_from_this(), identity,
                    std::move(item))
        .detach();
}

platform::Task<void> TowerCoordinator::runActivate(std::weak_ptr<TowerCoordinator> weak,
                                                   ItemIdentity identity,
                                                   std::optional<SourceItem> item) {
    // The coordinator is locked just long enough to copy the verbs pointer. That copy keeps the
    // invoker alive through the await without holding the coordinator.
    std::shared_ptr<input::VerbInvoking> verbs;
    if (const auto self = weak.lock()) {
        verbs = self->d_.verbs;
    }
    if (!verbs) {
        co_return;
    }
    co_await verbs->invoke(std::string(CapabilityKeys::activate), std::move(identity),
                           std::move(item));
}

platform::Task<void> TowerCoordinator::runClose(std::weak_ptr<TowerCoordinator> weak,
                                                ItemIdentity identity) {
    std::shared_ptr<input::VerbInvoking> verbs;
    if (const auto self = weak.lock()) {
        verbs = self->d_.verbs;
    }
    if (!verbs) {
        co_return;
    }
    co_await verbs->invoke(std::string(WindowSource::closeVerb), std::move(identity), std::nullopt);
    // Locked anew because the coordinator may go while the close verb runs. The refresh is
    // requested after the verb has finished, not when it is sent.
    const auto self = weak.lock();
    if (!self) {
        co_return;
    }
    if (const auto host = self->host_.lock()) {
        host->refreshCoalesced();
    }
}

void TowerCoordinator::routeChildDragOut(BoxItemView& cell, const platform::MouseEvent& event) {
    if (const auto host = host_.lock()) {
        host->beginTowerChildDrag(cell, event);
    }
}

} // namespace vorlane
