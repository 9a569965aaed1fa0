// The render pass: gate, views, install, prune, overlays and the tail.
#include "Vorlane/Render/RenderPass.h"

#include "Engine/Geometry/IndicatorStyles.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Events.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Vorlane/Render/GroupMemberPlanner.h"
#include "Vorlane/Render/ItemLookSettings.h"
#include "Vorlane/Render/ItemViewBuilder.h"
#include "Vorlane/Render/MemberViews.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "Vorlane/Render/SettledLayoutSolver.h"

#include <algorithm>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace vorlane {

namespace {

// The planted fault that keys the views by their place in the bar as well, so a view is found
// again only where it stood.
constexpr std::string_view viewKeyFollowsPositionFault = "render-view-key-follows-position";

// The planted fault that finds a view again by its place in the bar alone, so the view that
// stood at a place shows whatever item stands there now, under its old identity, even after a
// change of what views are built from.
constexpr std::string_view viewReusedByPositionFault = "render-view-reused-by-position";

// The planted fault that builds a group's container afresh in every pass of a drag and never
// takes a container it no longer uses off the bar: a ghost of the group beside its new one.
constexpr std::string_view dragGroupLeavesOldContainerFault = "drag-group-leaves-old-container";

// The planted fault that leaves the panel's frame as it stood while a drag is in flight, so a
// bar that hugs its content keeps its span when a draft changes what it holds.
constexpr std::string_view panelFrameHeldWhileDraggingFault = "panel-frame-held-while-dragging";

// The planted fault that never evaluates the overlap hover again after a pass moved the panel,
// so an item the panel carried under a resting pointer keeps the hover it had.
constexpr std::string_view tailSkipsOverlapHoverFault = "render-tail-skips-overlap-hover";

// What a view is found again by in the next pass: its identity, read in place. A key made for
// a planted fault is kept in `made`, which outlives the lookups.
std::string_view reuseKey(const std::string& identity, std::size_t position,
                          std::deque<std::string>& made) {
    if (platform::plantedFault(viewKeyFollowsPositionFault)) {
        return made.emplace_back(identity + "@" + std::to_string(position));
    }
    if (platform::plantedFault(viewReusedByPositionFault)) {
        return made.emplace_back("@" + std::to_string(position));
    }
    return identity;
}

// An identity read in place, hashed and compared as the identity itself.
struct IdentityInPlaceHash {
    std::size_t operator()(const ItemIdentity* identity) const { return identity->hash(); }
};
struct IdentityInPlaceEqual {
    bool operator()(const ItemIdentity* a, const ItemIdentity* b) const { return *a == *b; }
};

bool isContainerView(const BoxItemView& view) {
    return view.grantedContainerBox || view.foldHostFootprint || view.declaredContainerFootprint;
}

// The pointer's place on the screen, for the overlap hover.
platform::Point pointerLocation() {
    return platform::EventMonitors::shared().mouseLocation();
}

void runTail(RenderCoordinator& coordinator, platform::View& container, bool marks) {
    const auto& deps = coordinator.dependencies();
    const auto layout = SettledLayoutSolver::computeSettledLayout(coordinator);
    const double duration = deps.stages->passMotionDuration(coordinator, layout);
    const bool held = platform::plantedFault(panelFrameHeldWhileDraggingFault) &&
                      deps.inputRouter->hasDragRenderState();
    const bool framed =
        deps.chromeCoordinator && !held && deps.chromeCoordinator->applyChrome(duration);
    deps.stages->placeItemViews(coordinator, layout, container, duration);
    if (marks) {
        deps.stages->markActiveItem(coordinator);
        coordinator.updateAccessibilityOrder();
    }
    if (framed && !platform::plantedFault(tailSkipsOverlapHoverFault)) {
        deps.inputRouter->updateOverlapHover(pointerLocation());
    }
}

} // namespace

std::vector<std::string> RenderPass::signifiedFingerprint(const std::vector<SourceItem>& items) {
    std::vector<std::string> fingerprint;
    for (const auto& item : items) {
        auto keys = SignifyTraits::stateKeys(item.traits);
        if (keys.empty()) {
            continue;
        }
        std::sort(keys.begin(), keys.end());
        std::string entry = item.id + ":";
        for (std::size_t i = 0; i < keys.size(); ++i) {
            entry += (i ? "," : "") + keys[i];
        }
        fingerprint.push_back(std::move(entry));
    }
    std::sort(fingerprint.begin(), fingerprint.end());
    return fingerprint;
}

ResolvedRenderSignature RenderPass::signature(const RenderCoordinator& coordinator) {
    const auto& measurer = *coordinator.dependencies().leafMeasurer;
    ResolvedRenderSignature signature;
    signature.config = coordinator.currentChrome();
    signature.fontName = measurer.font().name;
    signature.pointSize = measurer.font().pointSize;
    signature.backingScale = measurer.backingScale();
    signature.axis = coordinator.barAxis();
    signature.hoverEffect = ItemLookSettings::hoverEffect(coordinator);
    signature.badgeLookPolicy = ItemLookSettings::badgeLookPolicy(coordinator);
    signature.badgeSize = ItemLookSettings::badgeSize(coordinator);
    signature.badgeColorPolicy = ItemLookSettings::badgeColorPolicy(coordinator);
    signature.multiplicityStyle = ItemLookSettings::multiplicityStyle(coordinator);
    signature.multiplicityOverflow = ItemLookSettings::multiplicityOverflow(coordinator);
    signature.segmentDivisionStyle = ItemLookSettings::segmentDivisionStyle(coordinator);
    signature.sectionBoundaryStyle = ItemLookSettings::sectionBoundaryVisible(coordinator)
                                         ? SectionBoundaryStyle::line
                                         : SectionBoundaryStyle::hidden;
    signature.sectionBoundaryThicknessPoints =
        ItemLookSettings::sectionBoundaryThickness(coordinator);
    coordinator.dependencies().stages->signSizingInputs(coordinator, signature);
    return signature;
}

struct RenderPass::Built {
    std::vector<std::shared_ptr<BoxItemView>> views;
    std::vector<const ResolvedBox*> keptBoxes;
    std::unordered_set<const BoxItemView*> reused;
    std::size_t kept = 0;
};

void RenderPass::run(RenderCoordinator& coordinator, std::vector<SourceItem> items) {
    platform::assertMainThread("RenderCoordinator.renderPass");
    const auto& deps = coordinator.dependencies();
    auto& state = ItemViewSet::of(coordinator);

    const auto container = prepareContainer(coordinator);
    if (!container) {
        return;
    }
    state.contentContainer_ = container;
    // A change of state traits alone rebuilds.
    auto fingerprint = signifiedFingerprint(items);
    if (fingerprint != state.signifiedFingerprint_) {
        state.signifiedFingerprint_ = std::move(fingerprint);
        state.dirtyGate_ = ResolvedRenderDirtyGate{};
    }
    deps.stages->invalidateForMemberChanges(coordinator, items);
    auto lowered = lower(coordinator, items);
    const bool alwaysRemeasures = platform::plantedFault(gateAlwaysRemeasuresFault);
    // Both are asked, so each remembers this pass; an emptied gate makes the pass dirty.
    const bool itemsChanged = drawnItemsChanged(state, lowered);
    const bool gateDirty = state.dirtyGate_.isDirty(signature(coordinator));
    if (!itemsChanged && !gateDirty && !alwaysRemeasures) {
        // A clean pass: only the motion of a drag or a settle goes on.
        if (deps.inputRouter->hasSettleOrigins() || deps.inputRouter->hasDragRenderState()) {
            runTail(coordinator, *container, false);
        }
        return;
    }
    const bool reapplyBoxes = std::exchange(state.hostImagesArrived_, false);
    const ChromeConfig chrome = coordinator.currentChrome();
    keepMeasureContext(coordinator, state, chrome, alwaysRemeasures);
    // Keyed by the old views' identities in place: the views outlive the lookups below.
    std::deque<std::string> madeKeys;
    const auto reuse = reusableViews(coordinator, state, chrome, madeKeys);
    auto built = buildViews(coordinator, items, lowered, reuse, madeKeys, chrome, reapplyBoxes);
    retireStaleViews(state, built);
    auto keptBoxes = std::move(built.keptBoxes);
    install(coordinator, *container, std::move(built), std::move(items));
    addOverlays(coordinator, *container);
    // The tail, with the boxes lowered above for the sizing; they live only as long as this pass.
    state.passBoxes_ = std::move(keptBoxes);
    struct ForgetPassBoxes {
        ItemViewSet& state;
        ~ForgetPassBoxes() { state.passBoxes_.clear(); }
    } forget{state};
    runTail(coordinator, *container, true);
}

std::shared_ptr<platform::View> RenderPass::prepareContainer(RenderCoordinator& coordinator) {
    const auto& deps = coordinator.dependencies();
    auto container = deps.substrate->itemContainerView();
    if (!container) {
        return nullptr;
    }
    container->setAccessibilityIdentifier("vorlane.bar");
    // The item container is no accessibility element; the content view that speaks for the bar
    // and lists the items as its children carries the identifier assistive tools find it by.
    if (const auto content = deps.substrate->contentContainerView()) {
        content->setAccessibilityIdentifier("vorlane.bar");
    }
    if (deps.chromeCoordinator) {
        deps.chromeCoordinator->reapplyPresenceIfNeeded();
    }
    return container;
}

RenderPass::Lowered RenderPass::lower(RenderCoordinator& coordinator,
                                      const std::vector<SourceItem>& items) {
    Lowered lowered;
    lowered.byItem.reserve(items.size());
    lowered.boxes.reserve(items.size());
    lowered.identities.reserve(items.size());
    auto& cache = ItemViewSet::of(coordinator).loweredItems_;
    cache.beginPass(coordinator);
    for (const auto& item : items) {
        auto box = cache.lower(coordinator, item);
        if (box) {
            lowered.boxes.push_back(box);
            lowered.identities.push_back(&item.identity);
        }
        lowered.byItem.push_back(std::move(box));
    }
    cache.endPass();
    return lowered;
}

bool RenderPass::drawnItemsChanged(ItemViewSet& state, const Lowered& lowered) {
    auto& boxes = state.drawnBoxes_;
    auto& identities = state.drawnIdentities_;
    if (boxes.size() != lowered.boxes.size() || identities.size() != lowered.identities.size()) {
        boxes = lowered.boxes;
        identities.clear();
        identities.reserve(lowered.identities.size());
        for (const ItemIdentity* identity : lowered.identities) {
            identities.push_back(*identity);
        }
        return true;
    }
    bool changed = false;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i] != lowered.boxes[i]) {
            // Lowered again (or its cache emptied): the look may still be the same.
            changed = changed || !(*boxes[i] == *lowered.boxes[i]);
            boxes[i] = lowered.boxes[i];
        }
        if (!(identities[i] == *lowered.identities[i])) {
            identities[i] = *lowered.identities[i];
            changed = true;
        }
    }
    return changed;
}

void RenderPass::keepMeasureContext(RenderCoordinator& coordinator, ItemViewSet& state,
                                    const ChromeConfig& chrome, bool alwaysRemeasures) {
    const auto& measurer = *coordinator.dependencies().leafMeasurer;
    ItemMeasureContext context{measurer.font().name, measurer.font().pointSize,
                               measurer.backingScale(), coordinator.barAxis(), chrome.itemSize};
    if (alwaysRemeasures || !state.measureContext_ || !(*state.measureContext_ == context)) {
        state.extentTrackers_.clear();
        state.shrunkSizes_.clear();
        state.measureContext_ = context;
    }
}

RenderPass::ReuseTable RenderPass::reusableViews(RenderCoordinator& coordinator, ItemViewSet& state,
                                                 const ChromeConfig& chrome,
                                                 std::deque<std::string>& madeKeys) {
    const auto& deps = coordinator.dependencies();
    ItemViewConstructionKey key{chrome.itemCornerRoundness,
                                chrome.itemSize,
                                ItemLookSettings::hoverEffect(coordinator),
                                coordinator.groupedActive(),
                                ItemLookSettings::badgeLookPolicy(coordinator),
                                ItemLookSettings::badgeSize(coordinator),
                                ItemLookSettings::badgeColorPolicy(coordinator)};
    ReuseTable reuse;
    reuse.reserve(state.views_.size());
    // The planted reuse by place keeps the old views through a change of what they are built
    // from as well.
    if (state.constructionKey_ &&
        (*state.constructionKey_ == key || platform::plantedFault(viewReusedByPositionFault))) {
        for (std::size_t position = 0; position < state.views_.size(); ++position) {
            const auto& view = state.views_[position];
            reuse.emplace(reuseKey(view->identity().token, position, madeKeys), view);
        }
    }
    if (platform::plantedFault(memberReleaseRebuildsGroupFault)) {
        if (const auto summary = deps.inputRouter->dragRenderSummary()) {
            for (const auto& view : state.views_) {
                for (const auto& subview : view->subviews()) {
                    const auto* member = dynamic_cast<const BoxItemView*>(subview.get());
                    if (member && isContainerView(*view) &&
                        summary->settleOrigins.contains(member->identity())) {
                        reuse.erase(view->identity().token);
                    }
                }
            }
        }
    }
    if (platform::plantedFault(dragGroupLeavesOldContainerFault) &&
        deps.inputRouter->hasDragRenderState()) {
        std::erase_if(reuse, [](const auto& entry) { return isContainerView(*entry.second); });
    }
    state.constructionKey_ = std::move(key);
    return reuse;
}

RenderPass::Built RenderPass::buildViews(RenderCoordinator& coordinator,
                                         std::vector<SourceItem>& items, const Lowered& lowered,
                                         const ReuseTable& reuse, std::deque<std::string>& madeKeys,
                                         const ChromeConfig& chrome, bool reapplyBoxes) {
    const auto& deps = coordinator.dependencies();
    // Read once for the pass: every reused view that carries a band takes the same one.
    std::optional<BoxItemView::ActiveIndicatorBand> band;
    // The drawn items are gathered at the front of the list, which the views then keep: the
    // list is already in memory, where a new one would be fresh pages on every pass.
    Built built;
    built.views.reserve(items.size());
    built.keptBoxes.reserve(items.size());
    built.reused.reserve(items.size());
    const std::optional<double> settledSide = coordinator.sizingOutcome().settledIconSide();
    const auto showsShrunk = [&settledSide, &chrome](const ResolvedBox& shown,
                                                     const ResolvedBox& resting) {
        return settledSide && *settledSide < chrome.itemSize &&
               ItemViewBuilder::showsAtIconSide(shown, resting, *settledSide);
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        SourceItem& item = items[i];
        const auto& box = lowered.byItem[i];
        if (!box) {
            continue;
        }
        std::shared_ptr<BoxItemView> view;
        if (const auto found = reuse.find(reuseKey(item.identity.token, i, madeKeys));
            found != reuse.end() && !built.reused.contains(found->second.get())) {
            view = found->second;
            view->setHidden(false);
            view->setSection(item.placement.section);
            // A view already showing this box, or this box shrunk to the side the bar settled at
            // last, is left alone: the sizing below applies the box the bar settles at now, and
            // rebuilding the leaves twice on a crowded bar would change nothing.
            if (reapplyBoxes || !view->resolvedBox() ||
                !(*view->resolvedBox() == *box || showsShrunk(*view->resolvedBox(), *box))) {
                view->applyResolvedBox(*box);
            }
            deps.stages->declareMemberPlan(coordinator, *view, item);
            if (view->activeIndicatorBand) {
                if (!band) {
                    band = coordinator.activeIndicatorBand();
                }
                view->activeIndicatorBand = band;
                view->setNeedsLayout(true);
            }
            built.reused.insert(view.get());
        } else {
            view = ItemViewBuilder::makeItemView(coordinator, item, true, false, std::nullopt);
            if (!view) {
                continue;
            }
            if (auto plan = deps.stages->planMembers(coordinator, item, std::nullopt, 0, true)) {
                view->declaredContainerFootprint = plan->totalSize;
                view->grantedContainerBox.reset();
                GroupMemberPlanner::declarePlan(coordinator, item.identity, std::move(*plan));
            } else {
                deps.stages->clearMemberPlans(coordinator, *view);
            }
        }
        built.views.push_back(std::move(view));
        if (built.kept != i) {
            items[built.kept] = std::move(item);
        }
        ++built.kept;
        built.keptBoxes.push_back(box.get());
    }
    return built;
}

void RenderPass::retireStaleViews(const ItemViewSet& state, Built& built) {
    const bool staleViewsStay = platform::plantedFault("stale-item-views-stay-on-the-bar");
    const bool oldContainersStay = platform::plantedFault(dragGroupLeavesOldContainerFault);
    for (const auto& view : state.views_) {
        if (!built.reused.contains(view.get())) {
            if (staleViewsStay || (oldContainersStay && isContainerView(*view))) {
                built.views.push_back(view);
            } else {
                view->removeFromSuperview();
            }
        }
    }
}

void RenderPass::install(RenderCoordinator& coordinator, platform::View& container, Built built,
                         std::vector<SourceItem> items) {
    const auto& deps = coordinator.dependencies();
    auto& state = ItemViewSet::of(coordinator);
    // Every view of the last pass shows again and no view is new: the views' identities are the
    // ones the kept extents and sizes were pruned to then.
    const bool sameViews =
        built.reused.size() == built.views.size() && built.views.size() == state.views_.size();
    state.views_ = std::move(built.views);
    items.erase(items.begin() + std::ptrdiff_t(built.kept), items.end());
    state.sourceItems_ = std::move(items);
    for (const auto& view : state.views_) {
        if (view->superview() != &container) {
            container.addSubview(view);
        }
    }
    // Group containers above plain items when a view was made.
    if (built.reused.size() < state.views_.size()) {
        for (const auto& view : state.views_) {
            if (isContainerView(*view)) {
                container.addSubview(view);
            }
        }
    }
    // Focus starts over.
    if (deps.focusRouter) {
        deps.focusRouter->clearIndex();
    }
    // The shown identities are read in place from the views, which outlive the pruning: a set of
    // copies would copy every identity on every pass.
    // Pruned only when something is kept for an identity no view shows: the views' own entries
    // are at most one per view.
    const MemberPlans& plans = coordinator.memberPlans();
    const bool plansKept =
        !plans.declared().empty() || !plans.foldHost().empty() || !plans.granted().empty();
    if (sameViews && !plansKept && state.extentTrackers_.size() <= state.views_.size() &&
        state.shrunkSizes_.size() <= state.views_.size()) {
        return;
    }
    std::unordered_set<const ItemIdentity*, IdentityInPlaceHash, IdentityInPlaceEqual> shown;
    shown.reserve(state.views_.size());
    for (const auto& view : state.views_) {
        shown.insert(&view->identity());
    }
    std::erase_if(state.extentTrackers_,
                  [&shown](const auto& entry) { return !shown.contains(&entry.first); });
    std::erase_if(state.shrunkSizes_,
                  [&shown](const auto& entry) { return !shown.contains(&entry.first); });
    // Plans are pruned only when some are kept: with none there is nothing to drop.
    if (plansKept) {
        std::unordered_set<ItemIdentity> identities;
        identities.reserve(shown.size());
        for (const ItemIdentity* identity : shown) {
            identities.insert(*identity);
        }
        GroupMemberPlanner::keepPlansOf(coordinator, identities);
    }
}

void RenderPass::addOverlays(RenderCoordinator& coordinator, platform::View& container) {
    const auto& deps = coordinator.dependencies();
    if (deps.dragDestination) {
        container.addCoveringSubview(deps.dragDestination);
    }
    if (deps.chromeCoordinator && deps.chromeCoordinator->autoHideActive()) {
        const auto content = deps.substrate->contentContainerView();
        const auto tracker = deps.chromeCoordinator->autoHideLeaveTracker();
        if (content && tracker) {
            content->addCoveringSubview(tracker);
        }
    }
}

} // namespace vorlane
