// Lowering items, building their views, their accessibility, and the list operations before a
// pass.
#include "Vorlane/Render/ItemViewBuilder.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Rendering/BadgeAppearancePolicy.h"
#include "Engine/Rendering/BadgeVisibilityPolicy.h"
#include "Engine/Rendering/RenderLowering.h"
#include "Engine/Rendering/RenderOverrideComposer.h"
#include "Engine/Rendering/RenderResolver.h"
#include "Engine/Rendering/ViewFactoryBinding.h"
#include "Engine/Surface/BindingResolver.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskGroup.h"
#include "Platform/Text/UnicodeText.h"
#include "Platform/UI/Images.h"
#include "Sources/Applications/KeptLauncherLook.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Common/SourceItemList.h"
#include "Sources/Decorations/BrowserProfileBadgeDecoration.h"
#include "Sources/Grouping/GroupsProducer.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/ItemLookSettings.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "Vorlane/Render/SurfaceLegibility.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <utility>

namespace vorlane {

namespace {

// Both override lookups in effectiveLook pass this default-constructed key, so neither of them
// asks for a look tied to a particular context.
const ContextKey unscoped{};

// The planted fault of a new item view: it carries the active indicator band whether it is made
// as a top-level item or as a member.
constexpr std::string_view everyViewBandedFault = "every-item-view-banded";

// The planted fault of a member's drag view: it takes the size the member has inside its group.
constexpr std::string_view dragViewAtMemberScaleFault = "member-drag-view-at-member-scale";

// The frame of the member's view inside the group's view on the bar; none without one.
std::optional<platform::Size> shownMemberSize(const RenderCoordinator& coordinator,
                                              const std::string& group, const std::string& member) {
    // Tokens are compared exactly here, and only the container's direct subviews are searched. A
    // subview that is not a BoxItemView fails the cast and is passed over. When a matching
    // container lacks the member, the search goes on to the next container.
    for (const auto& container : coordinator.itemViews()) {
        if (container->identity().token != group) {
            continue;
        }
        for (const auto& subview : container->subviews()) {
            const auto item = std::dynamic_pointer_cast<BoxItemView>(subview);
            if (item && item->identity().token == member) {
                return item->frame().size;
            }
        }
    }
    return std::nullopt;
}

// The look with its decorations and override, and the badge kinds whose corner the user pinned.
struct EffectiveLook {
    RenderSpec render;
    // Handed to the lowering beside the render. It stays empty when effectiveLook returns before
    // placing badges.
    BadgeKinds literalKinds;
};

// An icon name that neither the bar's artwork nor the icon theme draws (one typed in Customize
// Item) leaves the item its own image: the name stays stored, and shows once the theme has it.
void keepOwnImageForUndrawnName(const RenderCoordinator& coordinator,
                                std::optional<RenderOverride>& userOverride) {
    // An override without an image of its own has nothing to check, and an image that is not a
    // symbol is left in place further down.
    if (!userOverride || !userOverride->image) {
        return;
    }
    const auto* symbol = userOverride->image->as<ImageRef::SystemSymbol>();
    if (symbol && !coordinator.symbolImage(symbol->name, coordinator.currentChrome().itemSize)) {
        // Only the image part is dropped, and only from the caller's copy, so the rest of the
        // override still applies.
        userOverride->image.reset();
    }
}

// Works in two stages. First the render is chosen: an icon or composed look becomes a composed
// look from its decorated attributes with the user's override applied, while another kind of
// render is taken as it is. Then the badges are filtered and placed. The second stage must come
// last, because it works on the attributes the first one leaves.
EffectiveLook effectiveLook(const RenderCoordinator& coordinator, const SourceItem& item) {
    const auto& deps = coordinator.dependencies();
    // The item's own render is copied only when no decorated look stands for it.
    EffectiveLook look{
        [&]() -> RenderSpec {
            // A render that is neither an icon nor composed gets no decoration and no override
            // here. A live view still passes through the badge stage below, through its fallback
            // attributes.
            if (!item.render.is<RenderSpec::Icon>() && !item.render.is<RenderSpec::Composed>()) {
                return item.render;
            }
            const auto& decorated = deps.resolution->decoratedAttributesByID();
            const auto found = decorated.find(item.id);
            // A member shown inside its group stands in no slot of its own: it is decorated
            // here, as a pass decorates each item on the bar, so it keeps the look the user
            // chose for it and the marks it carries outside the group (Focus mode's dimming).
            RenderAttributes attributes =
                found != decorated.end() ? found->second : deps.resolution->decoratedLook(item);
            std::optional<RenderOverride> userOverride;
            if (deps.renderOverrideStore) {
                // A null source means the resolution knows no source for this identity, so the
                // override is looked up by identity alone, as for a group's member.
                const std::string* source = deps.resolution->findSourceID(item.identity);
                userOverride = source ? KeptApplications::userLook(*deps.renderOverrideStore,
                                                                   *source, item.identity, unscoped)
                                      : KeptApplications::memberLook(*deps.renderOverrideStore,
                                                                     item.identity, unscoped);
            }
            // This has to run before the override is composed: afterwards the undrawable name
            // would already have taken the place of the item's own image.
            keepOwnImageForUndrawnName(coordinator, userOverride);
            return RenderOverrideComposer::apply(userOverride,
                                                 RenderSpec::composed(std::move(attributes)));
        }(),
        {}};
    // Badges live in composed attributes and in a live view's fallback.
    const auto* composed = look.render.as<RenderSpec::Composed>();
    const auto* live = look.render.as<RenderSpec::LiveView>();
    // With no badge registry, or a render that carries no badges, the look goes back unchanged and
    // with no literal kinds.
    if ((!composed && !live) || !deps.badgeKinds) {
        return look;
    }
    RenderAttributes attributes = composed ? composed->attributes : live->fallback;
    // badgeChoices answers none only when the registry is absent, which the test above has ruled
    // out, so the result is dereferenced without another check.
    const auto choices = ItemViewBuilder::badgeChoices(coordinator);
    // Hidden kinds are removed before placement, so the placement policy is given the visible
    // badges and no others to distribute over the corners.
    const auto visible = BadgeAppearancePolicy::visibleBadges(attributes.badges,
                                                              choices->registered, choices->hidden);
    auto placed = BadgePlacementPolicy::apply(visible, choices->registered, choices->placements);
    attributes.badges = std::move(placed.badges);
    look.literalKinds = std::move(placed.literalKinds);
    // The composed and live pointers were taken from look.render, which this assignment replaces.
    // The right-hand side is worked out first, so reading the factory key here is fine, but
    // neither pointer may be used after this statement.
    look.render = composed ? RenderSpec::composed(std::move(attributes))
                           : RenderSpec::liveView(live->factoryKey, std::move(attributes));
    return look;
}

bool isDrawable(const RenderCoordinator& coordinator, const FlexBox& box) {
    return ItemViewBuilder::draws(coordinator, ItemViewBuilder::drawnLeaves(box));
}

// Needs both a group kind that expands and a non-empty entry in the current expansions. A group
// that was not expanded, or whose capability failed and left an empty list, therefore counts as an
// ordinary item: it is lowered from its own look and gets the button role.
bool isGroupWithMembers(const RenderCoordinator& coordinator, const SourceItem& item) {
    if (!ItemViewBuilder::expandsIntoMembers(item)) {
        return false;
    }
    const auto& groups = coordinator.expansions().groups();
    const auto found = groups.find(item.id);
    return found != groups.end() && !found->second.empty();
}

// Both parameters are taken by value because the coroutine can be suspended while the caller moves
// on; references could dangle by the time it resumes.
platform::Task<std::pair<std::string, std::vector<SourceItem>>>
expandOne(std::string id, CapabilitySet capabilities) {
    std::vector<SourceItem> members;
    try {
        auto answer =
            co_await capabilities.invoke<std::vector<SourceItem>>(CapabilityKeys::expandable);
        if (answer) {
            members = std::move(*answer);
        }
    } catch (const platform::CancellationError&) {
        // Cancellation is passed on to whoever awaits the task. Caught by the general handler
        // instead, it could be logged as a failure and turned into an empty member list.
        throw;
    } catch (const std::exception& failure) {
        platform::debugLog(
            [&] { return "group " + id + " could not list its members: " + failure.what(); });
    }
    // The id travels with the members so that expandGroups can tell which group an answer belongs
    // to.
    co_return std::pair{std::move(id), std::move(members)};
}

} // namespace

// Drops the literal badge kinds. Code that lowers the result needs those too and goes through
// effectiveLook instead, as lowerOwnLookDrawnOrNot does.
RenderSpec ItemViewBuilder::effectiveRenderSpec(const RenderCoordinator& coordinator,
                                                const SourceItem& item) {
    return effectiveLook(coordinator, item).render;
}

std::optional<ResolvedBox> ItemViewBuilder::lowerItem(RenderCoordinator& coordinator,
                                                      const SourceItem& item, bool labelSuppressed,
                                                      std::optional<double> iconSide,
                                                      const BadgeCornerSurvival& survivingCorners) {
    const auto& deps = coordinator.dependencies();
    if (isGroupWithMembers(coordinator, item)) {
        // The stage may answer no container box even for a group with members; the group is then
        // lowered from its own look. Label suppression, icon side and surviving corners play no
        // part in the container box.
        if (auto container = deps.stages->memberContainerBox(coordinator, item)) {
            return container;
        }
    }
    return lowerOwnLook(coordinator, item, labelSuppressed, iconSide, survivingCorners);
}

std::optional<ResolvedBox> ItemViewBuilder::atIconSide(RenderCoordinator& coordinator,
                                                       const SourceItem& item,
                                                       const ResolvedBox& resting,
                                                       std::optional<double> iconSide) {
    // The container box is asked for afresh rather than taken from the resting box, in the same
    // order as lowerItem, so that both answer alike for a group.
    if (isGroupWithMembers(coordinator, item)) {
        if (auto container =
                coordinator.dependencies().stages->memberContainerBox(coordinator, item)) {
            return container;
        }
    }
    ResolvedBox box = resting;
    // Only the images change size, so the box draws at the side as it drew at rest.
    if (iconSide && coordinator.currentChrome().itemSize > *iconSide) {
        box.box = withIconSide(box.box, *iconSide);
    }
    return box;
}

std::optional<ItemViewBuilder::BadgeChoices>
ItemViewBuilder::badgeChoices(const RenderCoordinator& coordinator) {
    // The missing registry is the one case that answers none. A registry without any kinds still
    // gives a value, with an empty registered set.
    const auto& badgeKinds = coordinator.dependencies().badgeKinds;
    if (!badgeKinds) {
        return std::nullopt;
    }
    const auto descriptors = badgeKinds->ordered();
    BadgeChoices choices;
    for (const auto& descriptor : descriptors) {
        choices.registered.insert(descriptor.kind);
    }
    const StoredSettingValue storedValue = [&coordinator](const std::string& owner,
                                                          const std::string& key) {
        return ItemLookSettings::stored(coordinator, owner, key);
    };
    choices.hidden = BadgeVisibilityPolicy::hiddenKinds(descriptors, storedValue);
    // With this fault planted, the browser profile badge shows even when the user has hidden it.
    // Erasing a kind that is not in the set does nothing.
    if (platform::plantedFault("browser-profile-badge-visibility-ignored")) {
        choices.hidden.erase(std::string(BrowserProfileBadgeDecoration::badgeKind));
    }
    choices.placements = ItemLookSettings::badgeCornerPlacements(coordinator);
    return choices;
}

ItemViewBuilder::DrawnLeaves ItemViewBuilder::drawnLeaves(const FlexBox& box) {
    DrawnLeaves drawn;
    for (const auto& leaf : flattenedLeaves(box)) {
        // Only the first image is kept, and draws() decides on it alone. A box whose first image
        // is a host image nobody can supply, followed by an asset and no label, does not draw,
        // although the asset by itself would.
        if (const auto* image = leaf.as<Leaf::Image>(); image && !drawn.firstImage) {
            drawn.firstImage = image->image;
        }
        // A label with empty text does not count, so it cannot keep an otherwise blank item on the
        // bar.
        if (const auto* label = leaf.as<Leaf::Label>(); label && !label->text.empty()) {
            drawn.hasLabel = true;
        }
    }
    return drawn;
}

// Tries the first image, then falls back on the label. An image that cannot be shown does not rule
// the item out: a host image that is neither loaded nor an application's still draws if some label
// has text.
bool ItemViewBuilder::draws(const RenderCoordinator& coordinator, const DrawnLeaves& leaves) {
    if (const auto& firstImage = leaves.firstImage) {
        if (firstImage->is<ImageRef::Asset>() || firstImage->is<ImageRef::SystemSymbol>()) {
            return true;
        }
        if (const auto* host = firstImage->as<ImageRef::HostImage>()) {
            const auto& images = coordinator.dependencies().images;
            // An application whose icon is still loading is drawn with a stand-in: it must not
            // vanish from the bar until its icon arrives.
            if ((images && images->image(host->token)) ||
                HostImageProvider::namesApplication(host->token)) {
                return true;
            }
        }
    }
    return leaves.hasLabel;
}

ResolvedBox ItemViewBuilder::lowerOwnLookDrawnOrNot(RenderCoordinator& coordinator,
                                                    const SourceItem& item, bool labelSuppressed,
                                                    std::optional<double> iconSide,
                                                    const BadgeCornerSurvival& survivingCorners) {
    const ChromeConfig chrome = coordinator.currentChrome();
    const EffectiveLook look = effectiveLook(coordinator, item);
    // The box is lowered at its ordinary size first and its images are resized afterwards. Labels
    // need both conditions: a chrome that shows them and a caller that does not suppress them. The
    // literal kinds come from the same effectiveLook call as the render, so the two belong
    // together.
    ResolvedBox box = RenderLowering::lowerToBox(
        look.render, ItemArrangement{coordinator.barAxis(), 6.0},
        chrome.showsItemLabels && !labelSuppressed, survivingCorners, look.literalKinds);
    if (iconSide && chrome.itemSize > *iconSide) {
        box.box = ItemViewBuilder::withIconSide(box.box, *iconSide);
    }
    return box;
}

std::optional<ResolvedBox>
ItemViewBuilder::lowerOwnLook(RenderCoordinator& coordinator, const SourceItem& item,
                              bool labelSuppressed, std::optional<double> iconSide,
                              const BadgeCornerSurvival& survivingCorners) {
    ResolvedBox box =
        lowerOwnLookDrawnOrNot(coordinator, item, labelSuppressed, iconSide, survivingCorners);
    // Checking after the icon side is applied gives the same answer as before it, since resizing
    // changes neither which images the box holds nor its label text.
    if (!isDrawable(coordinator, box.box)) {
        return std::nullopt;
    }
    return box;
}

std::shared_ptr<BoxItemView> ItemViewBuilder::makeItemView(RenderCoordinator& coordinator,
                                                           const SourceItem& item,
                                                           bool withIndicatorBand,
                                                           bool labelSuppressed,
                                                           std::optional<double> iconSide) {
    // Lowering comes first, so an item that draws nothing costs no view. Every badge corner is
    // allowed to survive here, whatever the icon side.
    auto box = lowerItem(coordinator, item, labelSuppressed, iconSide, BadgeCornerSurvival::all());
    if (!box) {
        return nullptr;
    }
    const auto& deps = coordinator.dependencies();
    const ChromeConfig chrome = coordinator.currentChrome();
    BoxItemView::Parameters p;
    p.identity = item.identity;
    p.capabilityKeys.assign(item.capabilities.keys().begin(), item.capabilities.keys().end());
    p.traits = item.traits;
    p.section = item.placement.section;
    p.fillCornerRadius = 6.0;
    p.fillCornerRoundness = chrome.itemCornerRoundness;
    p.measurer = deps.measure;
    p.imageSlot = chrome.itemSize;
    if (withIndicatorBand || platform::plantedFault(everyViewBandedFault)) {
        p.activeIndicatorBand = coordinator.activeIndicatorBand();
    }
    p.hoverEffect = ItemLookSettings::hoverEffect(coordinator);
    p.badgeLookPolicy = ItemLookSettings::badgeLookPolicy(coordinator);
    p.badgeSize = ItemLookSettings::badgeSize(coordinator);
    p.badgeColorPolicy = ItemLookSettings::badgeColorPolicy(coordinator);
    p.badgeArrangement = BadgeArrangement::corner;
    p.drawsLegibilityFill = chrome.drawsLegibilityFill;
    p.surfaceTone = chrome.material.declaredTone();
    p.readBackgroundPixels = SurfaceLegibility::pixelSource(coordinator);
    // The view is told that its hover state comes from outside, which is why
    // makeStandaloneItemView sets it by hand.
    p.hoverDrivenExternally = true;
    // The callbacks below hold the coordinator weakly, so a view that outlives it neither keeps it
    // alive nor reaches into a destroyed object: an image then resolves to none, and a press does
    // nothing.
    const std::weak_ptr<RenderCoordinator> weak = coordinator.weak_from_this();
    // Captured by value, so this view goes on asking for symbols at the item size in force when it
    // was made, even if the chrome changes later.
    const double symbolSize = chrome.itemSize;
    p.resolveImage = [weak, symbolSize](const ImageRef& ref) -> std::optional<LeafImage> {
        const auto self = weak.lock();
        if (!self) {
            return std::nullopt;
        }
        if (const auto* symbol = ref.as<ImageRef::SystemSymbol>()) {
            if (auto image = self->symbolImage(symbol->name, symbolSize)) {
                return LeafImage{std::move(*image), false};
            }
            // A name neither the artwork nor the icon theme draws shows the generic icon, never
            // an empty slot (a look override's name of that kind never gets here).
            if (auto generic = self->symbolImage(standInSymbol, symbolSize)) {
                return LeafImage{std::move(*generic), false};
            }
            return std::nullopt;
        }
        if (const auto* host = ref.as<ImageRef::HostImage>()) {
            // The provider is asked on each call rather than once at construction, so an icon that
            // arrives later is found the next time the view resolves its image.
            if (const auto& images = self->dependencies().images) {
                if (auto image = images->image(host->token)) {
                    return LeafImage{std::move(*image), false};
                }
            }
            if (HostImageProvider::namesApplication(host->token)) {
                if (auto standIn = self->symbolImage(standInSymbol, symbolSize)) {
                    // The flag is true in this branch alone: the image stands in for an
                    // application icon the provider does not have yet. The generic icon for an
                    // unknown symbol name is passed with false, as there is no later image to wait
                    // for.
                    return LeafImage{std::move(*standIn), true};
                }
            }
        }
        return std::nullopt;
    };
    auto view = BoxItemView::make(std::move(p));
    const auto traitsBundle = bundleID(item.traits);
    // While grouping is active, an item with an application is identified by its bundle ID, so
    // com.example.editor gives vorlane.group.com.example.editor. In other cases the prefix is
    // vorlane.child. followed by the identity token.
    if (coordinator.groupedActive() && traitsBundle) {
        view->setAccessibilityIdentifier("vorlane.group." + *traitsBundle);
    } else {
        view->setAccessibilityIdentifier("vorlane.child." + item.identity.token);
    }
    const bool group = isGroupWithMembers(coordinator, item);
    view->setAccessibilityRole(group ? platform::AccessibilityRole::group
                                     : platform::AccessibilityRole::button);
    view->setAccessibilityLabel(accessibilityLabel(coordinator, item, item.traits, group));
    // The view stores the callback that uses this pointer. A strong pointer to the view in there
    // would form a cycle, and the view would never be freed.
    const std::weak_ptr<BoxItemView> weakView = view;
    view->onAccessibilityActivate = [weak, weakView] {
        const auto self = weak.lock();
        const auto target = weakView.lock();
        if (self && target) {
            performAccessibilityPress(*self, *target);
        }
    };
    view->applyResolvedBox(*box);
    return view;
}

std::string ItemViewBuilder::accessibilityLabel(const RenderCoordinator& coordinator,
                                                const SourceItem& item, const TextSet& traits,
                                                bool isGroupWithMembers) {
    const auto application = bundleID(traits);
    // For a group with members the application's name wins over the label of its render; for other
    // items the label comes first and the application's name is the fallback. The parameter hides
    // the function of the same name, so the caller's answer is used and not worked out again.
    if (isGroupWithMembers && application) {
        return applicationName(coordinator, *application);
    }
    // The label is read from the effective render, so decorations and the user's override are
    // already in it. No view factories are supplied, since text is wanted here and not a live
    // view.
    const ResolvedRender render =
        RenderResolver::resolve(effectiveRenderSpec(coordinator, item), NoViewFactories{});
    if (const auto* attributes = render.as<ResolvedRender::Attributes>()) {
        if (attributes->attributes.label && !attributes->attributes.label->empty()) {
            return *attributes->attributes.label;
        }
    }
    if (application) {
        return applicationName(coordinator, *application);
    }
    if (const auto host = coordinator.host()) {
        // An empty group name is treated as none, so the generic word below is spoken instead of
        // silence.
        if (const auto name = host->userGroupName(item.identity); name && !name->empty()) {
            return *name;
        }
    }
    return isGroupWithMembers ? "Group" : "Item";
}

std::string ItemViewBuilder::applicationName(const RenderCoordinator& coordinator,
                                             const std::string& bundleID) {
    if (const auto& workspace = coordinator.dependencies().workspace) {
        for (const auto& application : workspace->runningApplications()) {
            // A running application that matches but has no localized name is passed over, and the
            // search continues, since another process with the same identifier may have one.
            if (application.bundleID == bundleID && application.localizedName) {
                return *application.localizedName;
            }
        }
    }
    return bundleID;
}

std::optional<std::string> ItemViewBuilder::bundleID(const TextSet& traits) {
    return AppTrait::bundleID(traits);
}

void ItemViewBuilder::performAccessibilityPress(RenderCoordinator& coordinator, BoxItemView& view) {
    if (!coordinator.host()) {
        return;
    }
    const auto& deps = coordinator.dependencies();
    // The facts are rebuilt from what the view holds, so the press is matched against the item as
    // it was when the view was made.
    ItemFacts facts;
    facts.identity = view.identity();
    facts.section = view.section();
    facts.capabilityKeys = TextSet(view.capabilityKeys().begin(), view.capabilityKeys().end());
    facts.traits = view.traits();
    // The view does not supply an id, so it is looked up by identity among the coordinator's
    // items. If none matches, the id keeps its default value and the bindings are still resolved
    // from the other facts.
    for (const auto& item : coordinator.itemViewSourceItems()) {
        if (item.identity == view.identity()) {
            facts.id = item.id;
            break;
        }
    }
    const auto bindings =
        deps.inputBindings ? deps.inputBindings->unionList() : std::vector<InputBinding>{};
    // An accessibility press has no button or modifiers of its own, so it is matched as a primary
    // click with none held.
    const auto verb =
        BindingResolver::resolve(PointerButton::primary, ModifierSet{}, facts, bindings);
    if (!verb) {
        platform::debugLog("AX press on item hit no input binding");
        return;
    }
    deps.inputRouter->performClick(*verb, view);
}

bool ItemViewBuilder::gathersAsFullscreen(const SourceItem& item) {
    return !SignifyTraits::stateKeys(item.traits).empty();
}

std::vector<ResolvedSlot> ItemViewBuilder::fullscreenRearranged(
    const RenderCoordinator& coordinator, std::vector<ResolvedSlot> slots,
    const std::unordered_map<std::string, SourceItem>& itemsByID) {
    const auto isFullscreen = [&itemsByID](const ResolvedSlot& slot) {
        // A slot whose id is not in the map counts as not full-screen, so it does not trigger a
        // rearrangement by itself.
        const auto found = itemsByID.find(slot.id);
        return found != itemsByID.end() && gathersAsFullscreen(found->second);
    };
    // Without a full-screen item every placement leaves the slots as they are: they are handed
    // back untouched rather than copied run by run.
    if (std::none_of(slots.begin(), slots.end(), isFullscreen)) {
        return slots;
    }
    return arrangeBySection(
        ItemLookSettings::fullscreenPlacementMode(coordinator), slots,
        [](const ResolvedSlot& slot) { return slot.section; }, isFullscreen);
}

bool ItemViewBuilder::expandsIntoMembers(const SourceItem& item) {
    if (item.identity.token.starts_with("group:space:")) {
        return true;
    }
    // Both traits are worked out on the first call that gets this far and kept, since this test
    // runs for item after item. flavourTrait must have an answer for both flavours, because the
    // results are dereferenced directly.
    static const std::string memberStrip = *GroupsProducer::flavourTrait(GroupFlavour::memberStrip);
    static const std::string overlap = *GroupsProducer::flavourTrait(GroupFlavour::overlap);
    // The set is ordered by bytes, so a member spelled as the trait is found by lookup; a member
    // spelled otherwise can be the same text only where it is not plain ASCII, which is rare, so
    // the canonical comparison is made for those members alone.
    if (item.traits.contains(memberStrip) || item.traits.contains(overlap)) {
        return true;
    }
    return std::any_of(item.traits.begin(), item.traits.end(), [](const std::string& member) {
        // The cheap ASCII test comes first, so the canonical comparison is skipped for plain ASCII
        // traits.
        return !platform::isAscii(member) && (platform::canonicallyEqual(member, memberStrip) ||
                                              platform::canonicallyEqual(member, overlap));
    });
}

// The coordinator and the items are taken by value, so the coroutine owns them for as long as it
// is suspended: the shared pointer keeps the executor's owner alive until the answers are in.
platform::Task<std::map<std::string, std::vector<SourceItem>>>
ItemViewBuilder::expandGroups(std::shared_ptr<RenderCoordinator> coordinator,
                              std::vector<SourceItem> items) {
    platform::assertMainThread("RenderCoordinator.expandGroups");
    std::map<std::string, std::vector<SourceItem>> expanded;
    platform::TaskGroup<std::pair<std::string, std::vector<SourceItem>>> group(
        coordinator->executor());
    for (const auto& item : items) {
        if (!expandsIntoMembers(item)) {
            continue;
        }
        // The lambda is not itself a coroutine: it passes copies of its captures into expandOne,
        // whose own frame then holds them. The task therefore does not depend on the lambda or on
        // the loop variable living on.
        group.spawn([id = item.id, capabilities = item.capabilities] {
            return expandOne(id, capabilities);
        });
    }
    while (auto answer = co_await group.next()) {
        // Answers are filed by id, so the order in which they finish does not matter. An empty
        // answer is stored as well, which is why isGroupWithMembers checks for emptiness and not
        // just for an entry. If two items share an id, the later answer replaces the earlier one.
        expanded[answer->first] = std::move(answer->second);
    }
    co_return expanded;
}

std::vector<std::vector<SourceItem>>
ItemViewBuilder::expandedMemberLists(const RenderCoordinator& coordinator,
                                     const std::optional<std::string>& groupIdentity) {
    std::vector<std::vector<SourceItem>> lists;
    if (!groupIdentity) {
        // Without a group to narrow the search, every list is copied, empty ones included.
        for (const auto& [id, members] : coordinator.expansions().groups()) {
            lists.push_back(members);
        }
        return lists;
    }
    // Identities compare canonically: a group named in another spelling of its token is found.
    const ItemIdentity group{*groupIdentity};
    for (const auto& item : coordinator.itemViewSourceItems()) {
        if (item.identity == group) {
            // The expansions are keyed by item id and not by identity, so the identity has to be
            // turned into an id through the source items first. A known group that has no
            // expansion gives no list.
            if (const auto found = coordinator.expansions().groups().find(item.id);
                found != coordinator.expansions().groups().end()) {
                lists.push_back(found->second);
            }
            break;
        }
    }
    return lists;
}

std::optional<SourceItem> ItemViewBuilder::findSourceItem(const std::vector<SourceItem>& list,
                                                          const std::string& identity) {
    for (const auto& item : list) {
        // The token must match byte for byte, unlike the canonical comparison expandedMemberLists
        // makes for groups. The first match is returned as a copy.
        if (item.identity.token == identity) {
            return item;
        }
    }
    return std::nullopt;
}

std::shared_ptr<BoxItemView>
ItemViewBuilder::makeStandaloneItemView(RenderCoordinator& coordinator, const std::string& identity,
                                        const std::optional<std::string>& groupIdentity) {
    std::optional<SourceItem> member;
    for (const auto& list : expandedMemberLists(coordinator, groupIdentity)) {
        // The assignment is intended: each list's answer overwrites the last, and the loop stops
        // at the first list that holds the member. After a full search without success the
        // variable is empty again.
        if ((member = findSourceItem(list, identity))) {
            break;
        }
    }
    if (!member) {
        return nullptr;
    }
    // The view is made without the indicator band, with labels as the chrome has them, and with
    // images at their resting size.
    auto view = makeItemView(coordinator, *member, false, false, std::nullopt);
    if (!view || !view->resolvedBox()) {
        return nullptr;
    }
    // The extent is measured at the icon side the bar has settled on, or at the item size when it
    // has settled on none. With an item size of 32 and a settled side of 24, the side passed on is
    // 24.
    const double side = coordinator.sizingOutcome().settledIconSide().value_or(
        coordinator.currentChrome().itemSize);
    platform::Size size = coordinator.boxExtent(view->resolvedBox()->box, member->identity, side);
    if (groupIdentity && platform::plantedFault(dragViewAtMemberScaleFault)) {
        // If the group's view or the member inside it cannot be found, the measured size stands.
        size = shownMemberSize(coordinator, *groupIdentity, identity).value_or(size);
    }
    // The frame has to be set before the layout, which arranges the contents within it.
    view->setFrame({{0, 0}, size});
    view->layoutSubtreeIfNeeded();
    view->setHovered(true);
    return view;
}

// Only images that are direct children are resized; an image inside a nested box keeps its size.
// Replacing the content alone leaves the child's grow value as it was. showsAtIconSide repeats
// these rules, so a change here needs the same change there.
FlexBox ItemViewBuilder::withIconSide(const FlexBox& box, double side) {
    FlexBox sized = box;
    for (auto& child : sized.children) {
        if (const auto* leaf = child.content.as<Leaf>()) {
            if (const auto* image = leaf->as<Leaf::Image>()) {
                // The image pointer was obtained from the content being replaced. The new leaf is
                // built in full before the assignment, and the pointer must not be used after it.
                child.content = FlexContent::leaf(Leaf::image(image->image, side));
            }
        }
    }
    return sized;
}

bool ItemViewBuilder::showsAtIconSide(const ResolvedBox& shown, const ResolvedBox& resting,
                                      double side) {
    // The parts that resizing leaves alone must be equal outright. The comparison names its fields
    // one by one, so a field added to the box, its children or its treatments' owner has to be
    // added here too, or a difference in it would go unnoticed.
    if (!(shown.decoration == resting.decoration) ||
        !(shown.imageTreatment == resting.imageTreatment) ||
        !(shown.labelTreatment == resting.labelTreatment)) {
        return false;
    }
    const FlexBox& a = shown.box;
    const FlexBox& b = resting.box;
    // The child counts are compared before the loop, which indexes both lists by the same
    // position.
    if (!(a.direction == b.direction) || !(a.gap == b.gap) || !(a.padding == b.padding) ||
        !(a.align == b.align) || !(a.justify == b.justify) ||
        a.children.size() != b.children.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.children.size(); ++i) {
        const FlexChild& drawn = a.children[i];
        const FlexChild& rest = b.children[i];
        if (!(drawn.grow == rest.grow)) {
            return false;
        }
        const Leaf* restLeaf = rest.content.as<Leaf>();
        const Leaf::Image* restImage = restLeaf ? restLeaf->as<Leaf::Image>() : nullptr;
        // A child that is not an image at rest must be wholly equal, nested boxes included,
        // because withIconSide copies it unchanged.
        if (!restImage) {
            if (!(drawn.content == rest.content)) {
                return false;
            }
            continue;
        }
        // withIconSide puts Leaf::image(image, side) in the place of every top-level image.
        const Leaf* drawnLeaf = drawn.content.as<Leaf>();
        const Leaf::Image* drawnImage = drawnLeaf ? drawnLeaf->as<Leaf::Image>() : nullptr;
        // The resting image's own size is not consulted. With a side of 24, image A resting at 32
        // matches A shown at 24, but not A shown at 32 or B at 24. Exact comparison of the doubles
        // works because withIconSide stores the side as given, without calculating on it.
        if (!drawnImage || !(drawnImage->size == std::optional<double>(side)) ||
            !(drawnImage->image == restImage->image)) {
            return false;
        }
    }
    return true;
}

} // namespace vorlane
