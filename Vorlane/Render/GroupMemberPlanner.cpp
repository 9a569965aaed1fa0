// Member plans of member-laid groups and of the fold host.
#include "Vorlane/Render/GroupMemberPlanner.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Layout/FlexArrangement.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Decorations/FullscreenSignifierDecoration.h"
#include "Sources/Grouping/GroupingSettingsExtension.h"
#include "Sources/Grouping/GroupsProducer.h"
#include "Sources/Windows/MinimizedFold.h"
#include "Strategies/Members/MemberMiniGridLayoutStrategy.h"
#include "Strategies/Members/MemberStripLayoutStrategy.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/ItemLookSettings.h"
#include "Vorlane/Render/ItemViewBuilder.h"
#include "Vorlane/Render/RenderCoordinator.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vorlane {

namespace {

// The planted fault of the drawn members: minimized windows keep their place whatever the
// "minimized-window-placement" setting says.
constexpr std::string_view drawnMembersIgnorePlacementFault =
    "drawn-members-ignore-minimized-placement";

// The cell gaps of Space groups and folds.
constexpr double fixedCellGap = 4.0;

// Measuring and fingerprinting both lower members through here, so one MemberLowering value gives
// both the same kind of look. Labels are not suppressed and no badge corner is given up in either
// case.
std::optional<ResolvedBox> lowerMember(RenderCoordinator& coordinator, const SourceItem& member,
                                       std::optional<double> iconSide, MemberLowering lowering) {
    return lowering == MemberLowering::ownLook
               ? ItemViewBuilder::lowerOwnLook(coordinator, member, false, iconSide,
                                               BadgeCornerSurvival::all())
               : ItemViewBuilder::lowerItem(coordinator, member, false, iconSide,
                                            BadgeCornerSurvival::all());
}

// The same measure as measureMember, at an inner side worked out once for the whole layout.
platform::Size measureAtInnerSide(RenderCoordinator& coordinator, const SourceItem& member,
                                  double innerSide, double scale, MemberLowering lowering) {
    // The inner side serves as the icon side of the lowering and again as the side at which the
    // box's extent is taken.
    const auto box = lowerMember(coordinator, member, innerSide, lowering);
    if (!box) {
        // A member that draws nothing still holds a square place. At an inner side of 40 and a
        // scale of 0.5 it takes 20 by 20.
        return {scale * innerSide, scale * innerSide};
    }
    const platform::Size extent = coordinator.boxExtent(box->box, member.identity, innerSide);
    // The scale is applied after measuring, to both sides alike: an extent of 60 by 40 at 0.5
    // becomes 30 by 20.
    return {scale * extent.width, scale * extent.height};
}

// clearMemberPlans uses this as its gate: with none of the three sizes set there is nothing it
// takes down.
bool isContainerView(const BoxItemView& view) {
    return view.grantedContainerBox || view.foldHostFootprint || view.declaredContainerFootprint;
}

} // namespace

MemberLayoutRegistry GroupMemberPlanner::standardRegistry() {
    return MemberLayoutRegistry::standard(std::make_shared<MemberStripLayoutStrategy>(),
                                          std::make_shared<MemberMiniGridLayoutStrategy>());
}

GroupMemberPlanner::GroupMemberPlanner(MemberLayoutRegistry registry)
    : registry_(std::move(registry)) {}

// The tests run in order and the first match wins. A Space group's identity outranks its traits,
// and an item with both traits is a user group, not an application stack.
std::optional<MemberLayoutFlavour> GroupMemberPlanner::memberLayoutFlavour(const SourceItem& item) {
    if (item.identity.token.starts_with("group:space:")) {
        return MemberLayoutFlavour::spaceGroup;
    }
    // The trait texts are looked up once, on the first call that gets past the identity test, and
    // kept for later calls.
    static const std::string memberStrip = *GroupsProducer::flavourTrait(GroupFlavour::memberStrip);
    static const std::string overlap = *GroupsProducer::flavourTrait(GroupFlavour::overlap);
    if (textSetContains(item.traits, memberStrip)) {
        return MemberLayoutFlavour::userGroup;
    }
    if (textSetContains(item.traits, overlap)) {
        return MemberLayoutFlavour::appStack;
    }
    return std::nullopt;
}

std::vector<SourceItem> GroupMemberPlanner::drawnMembers(const RenderCoordinator& coordinator,
                                                         const SourceItem& item) {
    if (!memberLayoutFlavour(item)) {
        return {};
    }
    // The expansions are keyed by the item's id, while the plan tables are keyed by its identity.
    // An item without an entry and one with an empty entry are treated alike.
    const auto& groups = coordinator.expansions().groups();
    const auto found = groups.find(item.id);
    if (found == groups.end() || found->second.empty()) {
        return {};
    }
    const MinimizedWindowPlacement placement =
        platform::plantedFault(drawnMembersIgnorePlacementFault)
            ? MinimizedWindowPlacement::keepsPlace
            : FullscreenSignifierExtension::minimizedWindowPlacement(ItemLookSettings::stored(
                  coordinator, ItemLookSettings::fullscreenOwner(),
                  std::string(FullscreenSignifierExtension::minimizedPlacementConfigKey)));
    return MinimizedFold::apply(found->second, placement).drawn;
}

// Lowers the item and walks the flattened leaves of its box. One label with text settles the
// answer as false, even after an image was found, while a label with empty text is ignored. An
// image beside an empty label reserves room; an image beside "Mail" does not.
bool GroupMemberPlanner::reservesHoverRoom(RenderCoordinator& coordinator, const SourceItem& item,
                                           bool labelSuppressed, std::optional<double> iconSide) {
    // Checked before the lowering, so under any other effect no box is built.
    if (ItemLookSettings::hoverEffect(coordinator) != HoverEffect::standard) {
        return false;
    }
    const auto box = ItemViewBuilder::lowerItem(coordinator, item, labelSuppressed, iconSide,
                                                BadgeCornerSurvival::all());
    // An item that draws nothing has no icon to lift.
    if (!box) {
        return false;
    }
    bool image = false;
    for (const auto& leaf : flattenedLeaves(box->box)) {
        if (leaf.as<Leaf::Image>()) {
            image = true;
        }
        if (const auto* label = leaf.as<Leaf::Label>(); label && !label->text.empty()) {
            return false;
        }
    }
    // Reached only when no label has text, so a box with neither an image nor such a label gives
    // false.
    return image;
}

ContainerWalls GroupMemberPlanner::containerWalls(const RenderCoordinator& coordinator) {
    const ChromeConfig chrome = coordinator.currentChrome();
    ContainerWalls walls;
    // The fraction is the fixed default proportion and leaves out the chrome's gapModifier. The
    // minimums and the maximum below come from the current chrome.
    walls.padFraction = ChromeConfig::defaultGapProportion;
    walls.wallMinimum = chrome.wallMinimum;
    walls.padMinimum = chrome.containerPadMinimum;
    walls.padMaximum = chrome.containerPadMaximum;
    walls.standardHover = ItemLookSettings::hoverEffect(coordinator) == HoverEffect::standard;
    return walls;
}

double GroupMemberPlanner::containerInset(RenderCoordinator& coordinator,
                                          const std::vector<SourceItem>& members, double iconSide) {
    const ContainerWalls walls = containerWalls(coordinator);
    // The first and the last member each stand against a wall; a lone member against both.
    int lifting = 0;
    // front() and back() must not be called on an empty list. The hover test also spares two
    // lowerings when the lift cannot count.
    if (!members.empty() && walls.standardHover) {
        // Each end adds at most one, so the count is 0, 1 or 2. A single bare icon is both front
        // and back and gives 2; a bare icon first and a labelled item last give 1.
        lifting += reservesHoverRoom(coordinator, members.front(), false, std::nullopt) ? 1 : 0;
        lifting += reservesHoverRoom(coordinator, members.back(), false, std::nullopt) ? 1 : 0;
    }
    return MemberPlanning::containerInset(walls, iconSide, lifting);
}

MemberLengths GroupMemberPlanner::lengths(RenderCoordinator& coordinator,
                                          const std::vector<SourceItem>& members) {
    const ChromeConfig chrome = coordinator.currentChrome();
    // The gap and the icon side fall back separately, so one can come from the last sizing and the
    // other from the chrome. The fallback gap is the item size times the default proportion times
    // the chrome's gap modifier.
    const double barGap = coordinator.settled().gap().value_or(
        chrome.itemSize * ChromeConfig::defaultGapProportion * chrome.gapModifier);
    const double iconSide = coordinator.sizingOutcome().settledIconSide().value_or(chrome.itemSize);
    return lengths(coordinator, members, barGap, iconSide);
}

MemberLengths GroupMemberPlanner::lengths(RenderCoordinator& coordinator,
                                          const std::vector<SourceItem>& members, double barGap,
                                          double iconSide) {
    // The inset is worked out at the same icon side that is passed on, so the inner side matches
    // the walls it has to stand between.
    return MemberPlanning::lengths(barGap, iconSide,
                                   containerInset(coordinator, members, iconSide));
}

std::optional<GroupMemberPlan>
GroupMemberPlanner::planMembers(RenderCoordinator& coordinator, const SourceItem& item,
                                std::optional<double> availableExtent, double gap,
                                bool resolvesGap) const {
    platform::assertMainThread("RenderCoordinator.planMembers");
    // No plan comes back for an item without a flavour or without drawn members, and
    // declareMemberPlan takes that as the sign to clear the view's plans.
    const auto flavour = memberLayoutFlavour(item);
    if (!flavour) {
        return std::nullopt;
    }
    auto members = drawnMembers(coordinator, item);
    if (members.empty()) {
        return std::nullopt;
    }
    // The largest double stands for unbounded room. The given gap is dropped when resolvesGap is
    // set, because layOut reads an absent gap as the request to work it out.
    return layOut(coordinator, *flavour, std::move(members),
                  availableExtent.value_or(std::numeric_limits<double>::max()),
                  resolvesGap ? std::nullopt : std::optional<double>(gap), MemberLowering::asItem);
}

std::optional<GroupMemberPlan>
GroupMemberPlanner::planFoldHostMembers(RenderCoordinator& coordinator,
                                        const std::vector<SourceItem>& folded,
                                        double availableExtent) const {
    platform::assertMainThread("RenderCoordinator.planFoldHostMembers");
    // An empty fold has no first or last member and nothing to place, so it ends before a strategy
    // is looked up.
    if (folded.empty()) {
        return std::nullopt;
    }
    // The folded items are not put through the minimized-window fold, and a group among them is
    // measured and drawn as itself: as its own empty container it would take no room in the fold.
    return layOut(coordinator, MemberLayoutFlavour::compactionFold, folded, availableExtent,
                  std::nullopt, MemberLowering::ownLook);
}

std::optional<GroupMemberPlan>
GroupMemberPlanner::layOut(RenderCoordinator& coordinator, MemberLayoutFlavour flavour,
                           std::vector<SourceItem> members, double availableExtent,
                           std::optional<double> gap, MemberLowering lowering) const {
    // The registry decides whether a flavour can be laid out at all. Without a strategy there is
    // no plan, and no member has been lowered yet.
    const auto strategy = registry_.strategy(flavour);
    if (!strategy) {
        return std::nullopt;
    }
    // The lengths depend on the members, since the first and the last decide the inset. They are
    // worked out once, and each measurement below uses the same inner side.
    const MemberLengths sides = lengths(coordinator, members);
    MemberLayoutInput input;
    input.memberCount = static_cast<std::int64_t>(members.size());
    for (const auto& member : members) {
        // A member without an application trait puts in its identity token, so the list keeps one
        // entry for each member in the same order.
        input.appTraits.push_back(AppTrait::find(member.traits).value_or(member.identity.token));
    }
    input.availableExtent = availableExtent;
    input.edge = coordinator.edge();
    if (gap) {
        input.gap = *gap;
    } else {
        // The stored overlap setting is read for every resolved gap, and the flavour's gap context
        // then tells GapResolution which case applies. Space groups and folds have the fixed cell
        // gap.
        const double overlap =
            GroupingSettingsExtension::resolvedStackOverlapFraction(ItemLookSettings::stored(
                coordinator, builtin::groupingSettings,
                std::string(GroupingSettingsExtension::stackOverlapSettingsKey)));
        input.gap = GapResolution::gap(MemberPlanning::gapContext(flavour), sides.barGap,
                                       sides.iconSide, sides.innerSide,
                                       GapContextDefaults{fixedCellGap, fixedCellGap, overlap});
    }
    input.scalePolicy = MemberScalePolicy::identity();
    // The measuring function gets its own copy of the members, because the list itself is moved
    // into the plan further down. The shared pointer keeps that copy alive for as long as the
    // function exists.
    const auto shared = std::make_shared<const std::vector<SourceItem>>(members);
    // The coordinator is held weakly, so a strategy that kept this function would not keep the
    // coordinator alive.
    input.measure = [weak = coordinator.weak_from_this(), shared, inner = sides.innerSide,
                     lowering](std::size_t index, double scale) -> platform::Size {
        const auto self = weak.lock();
        // A coordinator that is gone or an index past the last member measures as zero, so neither
        // is dereferenced.
        if (!self || index >= shared->size()) {
            return {0, 0};
        }
        return measureAtInnerSide(*self, (*shared)[index], inner, scale, lowering);
    };
    MemberLayout layout = strategy->layout(input);
    GroupMemberPlan plan;
    // The fingerprint has to be taken before the next line moves the members away; afterwards the
    // list could no longer be relied on. It uses the same lowering as the measuring.
    plan.fingerprint = memberFingerprint(coordinator, members, lowering);
    plan.members = std::move(members);
    plan.arrangements = std::move(layout.arrangements);
    plan.totalSize = layout.totalSize;
    return plan;
}

platform::Size GroupMemberPlanner::measureMember(RenderCoordinator& coordinator,
                                                 const std::vector<SourceItem>& members,
                                                 std::size_t index, double scale,
                                                 MemberLowering lowering) {
    // An index outside the list gives zero here, unlike a member that draws nothing, which still
    // gets its square.
    if (index >= members.size()) {
        return {0, 0};
    }
    // The inner side is worked out anew on each call, and that can lower the two end members
    // again. layOut avoids this by resolving it once for the whole list.
    return measureAtInnerSide(coordinator, members[index], lengths(coordinator, members).innerSide,
                              scale, lowering);
}

std::vector<std::string>
GroupMemberPlanner::memberFingerprint(RenderCoordinator& coordinator,
                                      const std::vector<SourceItem>& members,
                                      MemberLowering lowering) {
    std::vector<std::string> fingerprint;
    fingerprint.reserve(members.size());
    for (const auto& member : members) {
        // No icon side is passed, so the fingerprint is not tied to the inner side of one layout.
        // Two plans made at different sizes can then be compared by what their members show.
        const auto box = lowerMember(coordinator, member, std::nullopt, lowering);
        // The token keeps apart two members with the same look, and the position in the list makes
        // a changed order count as a change. A member "a" that draws nothing gives "a#empty".
        fingerprint.push_back(box ? member.identity.token + "#" + std::to_string(box->hash())
                                  : member.identity.token + "#empty");
    }
    return fingerprint;
}

void GroupMemberPlanner::invalidateForMemberChanges(RenderCoordinator& coordinator,
                                                    const std::vector<SourceItem>& items) {
    platform::assertMainThread("RenderCoordinator.invalidateForMemberChanges");
    const auto& plans = coordinator.memberPlans();
    for (const auto& item : items) {
        const auto members = drawnMembers(coordinator, item);
        // Items that draw no members have no fingerprint to compare and cannot start the pass over
        // here.
        if (members.empty()) {
            continue;
        }
        // Compared with the plan of the group's own members: when the group is also the fold
        // host, the fold's plan holds other items and would start every pass over.
        const GroupMemberPlan* own = nullptr;
        // A grant is preferred to the declared plan. Neither table is expected to hold a fold's
        // plan, which goes into a table of its own.
        for (const auto* table : {&plans.granted(), &plans.declared()}) {
            if (const auto found = table->find(item.identity); found != table->end()) {
                own = &found->second;
                break;
            }
        }
        // A missing plan counts as a change. The members are lowered as items, as planMembers
        // does; with another lowering the two fingerprints could differ although nothing had
        // changed.
        if (!own ||
            memberFingerprint(coordinator, members, MemberLowering::asItem) != own->fingerprint) {
            coordinator.invalidateRenderGate();
            // One difference is enough to start over, so the remaining items are not lowered.
            return;
        }
    }
}

void GroupMemberPlanner::declareMemberPlan(RenderCoordinator& coordinator, BoxItemView& view,
                                           const SourceItem& item) const {
    platform::assertMainThread("RenderCoordinator.declareMemberPlan");
    // The extent is left open and the gap is resolved from the bar's lengths, so the 0 passed as
    // the gap is not used.
    auto plan = planMembers(coordinator, item, std::nullopt, 0, true);
    if (!plan) {
        clearMemberPlans(coordinator, view);
        return;
    }
    // The footprint is read before the plan is moved into the table at the end.
    view.declaredContainerFootprint = plan->totalSize;
    // The grant is dropped in two places, its box on the view here and its plan in declarePlan.
    // Both have to go, because shownPlan would still pick a granted plan left in the table.
    view.grantedContainerBox.reset();
    declarePlan(coordinator, item.identity, std::move(*plan));
}

void GroupMemberPlanner::declarePlan(RenderCoordinator& coordinator, const ItemIdentity& identity,
                                     GroupMemberPlan plan) {
    auto& plans = MemberPlans::of(coordinator);
    // Without this erase an older grant would go on hiding the new declared plan. The fold-host
    // table is not touched, so a fold still comes before the plan declared here.
    plans.granted_.erase(identity);
    plans.declared_.insert_or_assign(identity, std::move(plan));
}

void GroupMemberPlanner::grantPlan(RenderCoordinator& coordinator, const ItemIdentity& identity,
                                   GroupMemberPlan plan) {
    // The declared plan stays in its table beneath the grant and shows again once the grant is
    // erased, unless a fold's plan comes before it. Only the table changes here, not the view's
    // granted box.
    MemberPlans::of(coordinator).granted_.insert_or_assign(identity, std::move(plan));
}

void GroupMemberPlanner::hostFold(RenderCoordinator& coordinator, const ItemIdentity& identity,
                                  GroupMemberPlan plan) {
    auto& plans = MemberPlans::of(coordinator);
    // A grant is found before a fold's plan, so it has to go for the fold to show. The declared
    // plan is kept, and a group can return to it when the fold is undone.
    plans.granted_.erase(identity);
    plans.foldHost_.insert_or_assign(identity, std::move(plan));
}

void GroupMemberPlanner::keepPlansOf(RenderCoordinator& coordinator,
                                     const std::unordered_set<ItemIdentity>& shown) {
    auto& plans = MemberPlans::of(coordinator);
    // The same rule runs over all three tables, so an identity missing from the shown set loses
    // its declared, fold-host and granted plans together.
    const auto prune = [&shown](auto& table) {
        std::erase_if(table, [&shown](const auto& entry) { return !shown.contains(entry.first); });
    };
    prune(plans.declared_);
    prune(plans.foldHost_);
    prune(plans.granted_);
}

void GroupMemberPlanner::clearMemberPlans(RenderCoordinator& coordinator, BoxItemView& view) {
    platform::assertMainThread("RenderCoordinator.clearMemberPlans");
    // A view with none of the three sizes set is left as it is, and so are the tables.
    if (!isContainerView(view)) {
        return;
    }
    auto& plans = MemberPlans::of(coordinator);
    // The sizes on the view and the plans in the tables describe the same container, so they are
    // dropped together. A size left behind would still make the view count as a container.
    view.declaredContainerFootprint.reset();
    view.foldHostFootprint.reset();
    view.grantedContainerBox.reset();
    plans.declared_.erase(view.identity());
    plans.foldHost_.erase(view.identity());
    plans.granted_.erase(view.identity());
    plans.shownMemberFrames_.erase(view.identity());
    for (const auto& member : view.childItemViews()) {
        member->removeFromSuperview();
    }
    // The marks of members that are gone must not stay on the item's own look.
    for (const auto& mark : view.memberActiveIndicatorLayers) {
        mark->removeFromSuperlayer();
    }
    // The marks are taken off their layer first; emptying the list alone would only forget them.
    view.memberActiveIndicatorLayers.clear();
}

void GroupMemberPlanner::clearFoldHostPlan(RenderCoordinator& coordinator, BoxItemView& view) {
    auto& plans = MemberPlans::of(coordinator);
    // One trace of the fold is enough to go on, since the footprint and the plan are set
    // separately. Without either, the last member frames are kept, because they belong to the
    // group's own members.
    if (!view.foldHostFootprint && !plans.foldHost_.contains(view.identity())) {
        return;
    }
    view.foldHostFootprint.reset();
    plans.foldHost_.erase(view.identity());
    // The frames were the folded items'; the group's own members start afresh.
    plans.shownMemberFrames_.erase(view.identity());
}

bool GroupMemberPlanner::memberFramesOverlap(const RenderCoordinator& coordinator,
                                             const ItemIdentity& identity) {
    // An identity without a plan has no frames to compare, so it counts as not overlapping.
    const auto plan = coordinator.memberPlan(identity);
    if (!plan) {
        return false;
    }
    std::vector<platform::Rect> frames;
    frames.reserve(plan->arrangements.size());
    for (const auto& arrangement : plan->arrangements) {
        frames.push_back(arrangement.frame);
    }
    return MemberPlanning::framesOverlap(frames);
}

std::optional<ResolvedBox> GroupMemberPlanner::memberContainerBox(RenderCoordinator& coordinator,
                                                                  const SourceItem& item) {
    // A member-laid group whose members are all absent gets no container, so it is not shown as an
    // empty box.
    if (!memberLayoutFlavour(item) || drawnMembers(coordinator, item).empty()) {
        return std::nullopt;
    }
    return containerBox(coordinator, item);
}

ResolvedBox GroupMemberPlanner::containerBox(RenderCoordinator& coordinator,
                                             const SourceItem& item) {
    // The layout is built once and copied into each container, so two containers can differ only
    // in their decoration. It has no gap or padding of its own; the members' places come from the
    // plan's arrangements.
    static const FlexBox memberContainerFlexBox = [] {
        FlexBox box;
        box.direction = Axis::row;
        box.gap = 0;
        box.padding = {};
        box.align = CrossAlign::center;
        box.justify = MainAlign::start;
        return box;
    }();
    ResolvedBox container;
    container.box = memberContainerFlexBox;
    const RenderSpec render = ItemViewBuilder::effectiveRenderSpec(coordinator, item);
    // Only a composed look has attributes to copy. For any other kind of look the decoration keeps
    // its default values.
    if (const auto* composed = render.as<RenderSpec::Composed>()) {
        const RenderAttributes& a = composed->attributes;
        // The background goes into both the resting fill and the current one, so the container
        // starts out showing its resting look.
        container.decoration.restFill = a.background;
        container.decoration.background = a.background;
        container.decoration.foreground = a.foreground;
        container.decoration.opacity = a.opacity;
        container.decoration.border = a.border;
    }
    return container;
}

std::optional<GroupMemberPlanner::ShownPlan>
GroupMemberPlanner::shownPlan(const RenderCoordinator& coordinator, const ItemIdentity& identity) {
    // The lowering is handed out with the plan because the table it came from decides it: a fold's
    // members were measured from their own look and have to be drawn that way. The plan is copied
    // into the result, so later changes to the tables do not reach a caller that holds it.
    const auto& plans = coordinator.memberPlans();
    if (const auto found = plans.granted().find(identity); found != plans.granted().end()) {
        return ShownPlan{found->second, MemberLowering::asItem};
    }
    // A group that hosts the fold can be in this table and in the declared one at once. Looking
    // here first makes it show the folded items until clearFoldHostPlan removes the entry.
    if (const auto found = plans.foldHost().find(identity); found != plans.foldHost().end()) {
        return ShownPlan{found->second, MemberLowering::ownLook};
    }
    if (const auto found = plans.declared().find(identity); found != plans.declared().end()) {
        return ShownPlan{found->second, MemberLowering::asItem};
    }
    return std::nullopt;
}

} // namespace vorlane
