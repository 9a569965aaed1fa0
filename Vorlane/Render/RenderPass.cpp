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
    signature.justify = ItemLookSettings::justify(coordinator);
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

// What the marks of the last pass's views say: the pass may take the view, may not, or took it.
enum ViewMark : char { viewFree, viewHeld, viewTaken };

struct RenderPass::Reuse {
    // Whether the view at an item's own place is asked first: not while a planted fault keys
    // the views by something else than their identity.
    bool byPlace = true;
    // The last pass's views by reuse key, each to its place; made on the first item not found
    // at its place. Keyed by the old views' identities in place: the views outlive the lookups.
    std::optional<std::unordered_map<std::string_view, std::size_t>> table;
    // Keys made for a planted fault, which outlive the lookups.
    std::deque<std::string> madeKeys;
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
    const Lowered& lowered = lower(coordinator, items);
    const bool alwaysRemeasures = platform::plantedFault(gateAlwaysRemeasuresFault);
    // Both are asked, so each remembers this pass; an emptied gate makes the pass dirty.
    const bool itemsChanged = drawnItemsChanged(state, items, lowered);
    const bool gateDirty = state.dirtyGate_.isDirty(signature(coordinator));
    if (!itemsChanged && !gateDirty && !alwaysRemeasures) {
        // A clean pass: only the motion of a drag or a settle goes on. The window sets were
        // fetched again all the same, and a window that closed or opened changes no drawn box
        // but the marks under it: they follow the sets now, not at the next pass that rebuilds.
        deps.stages->markActiveItem(coordinator);
        if (deps.inputRouter->hasSettleOrigins() || deps.inputRouter->hasDragRenderState()) {
            runTail(coordinator, *container, false);
        }
        return;
    }
    const bool reapplyBoxes = std::exchange(state.hostImagesArrived_, false);
    const ChromeConfig chrome = coordinator.currentChrome();
    keepMeasureContext(coordinator, state, chrome, alwaysRemeasures);
    Reuse reuse;
    reusableViews(coordinator, state, chrome, reuse);
    const Built built = buildViews(coordinator, items, lowered, reuse, chrome, reapplyBoxes);
    retireStaleViews(state);
    install(coordinator, *container, built, std::move(items));
    addOverlays(coordinator, *container);
    // The tail, with the boxes lowered above for the sizing; they live only as long as this pass.
    // The two lists trade places, so each keeps its room for the next pass.
    std::swap(state.passBoxes_, state.nextPassBoxes_);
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

const RenderPass::Lowered& RenderPass::lower(RenderCoordinator& coordinator,
                                             const std::vector<SourceItem>& items) {
    auto& cache = ItemViewSet::of(coordinator).loweredItems_;
    cache.beginPass(coordinator);
    for (std::size_t i = 0; i < items.size(); ++i) {
        cache.lower(coordinator, items[i], i);
    }
    cache.endPass(items.size());
    return cache.boxes();
}

bool RenderPass::drawnItemsChanged(ItemViewSet& state, const std::vector<SourceItem>& items,
                                   const Lowered& lowered) {
    auto& boxes = state.drawnBoxes_;
    auto& identities = state.drawnIdentities_;
    bool changed = false;
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& box = lowered[i];
        if (!box) {
            continue;
        }
        const ItemIdentity& identity = items[i].identity;
        if (drawn == boxes.size()) {
            boxes.push_back(box);
            identities.push_back(identity);
            changed = true;
        } else {
            if (boxes[drawn] != box) {
                // Lowered again (or its cache emptied): the look may still be the same.
                changed = changed || !(*boxes[drawn] == *box);
                boxes[drawn] = box;
            }
            if (!(identities[drawn] == identity)) {
                identities[drawn] = identity;
                changed = true;
            }
        }
        ++drawn;
    }
    if (drawn != boxes.size()) {
        boxes.resize(drawn);
        identities.resize(drawn, ItemIdentity{});
        changed = true;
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
        ++state.measuresEpoch_;
        state.measureContext_ = context;
    }
}

void RenderPass::reusableViews(RenderCoordinator& coordinator, ItemViewSet& state,
                               const ChromeConfig& chrome, Reuse& reuse) {
    const auto& deps = coordinator.dependencies();
    ItemViewConstructionKey key{chrome.itemCornerRoundness,
                                chrome.itemSize,
                                ItemLookSettings::hoverEffect(coordinator),
                                coordinator.groupedActive(),
                                ItemLookSettings::badgeLookPolicy(coordinator),
                                ItemLookSettings::badgeSize(coordinator),
                                ItemLookSettings::badgeColorPolicy(coordinator)};
    // The planted reuse by place keeps the old views through a change of what they are built
    // from as well.
    const bool byPosition = platform::plantedFault(viewReusedByPositionFault);
    const bool reusable = state.constructionKey_ && (*state.constructionKey_ == key || byPosition);
    state.viewMarks_.assign(state.views_.size(), reusable ? viewFree : viewHeld);
    reuse.byPlace = !byPosition && !platform::plantedFault(viewKeyFollowsPositionFault);
    if (reusable && platform::plantedFault(memberReleaseRebuildsGroupFault)) {
        if (const auto summary = deps.inputRouter->dragRenderSummary()) {
            for (std::size_t position = 0; position < state.views_.size(); ++position) {
                const auto& view = state.views_[position];
                for (const auto& subview : view->subviews()) {
                    const auto* member = dynamic_cast<const BoxItemView*>(subview.get());
                    if (member && isContainerView(*view) &&
                        summary->settleOrigins.contains(member->identity())) {
                        state.viewMarks_[position] = viewHeld;
                    }
                }
            }
        }
    }
    if (reusable && platform::plantedFault(dragGroupLeavesOldContainerFault) &&
        deps.inputRouter->hasDragRenderState()) {
        for (std::size_t position = 0; position < state.views_.size(); ++position) {
            if (isContainerView(*state.views_[position])) {
                state.viewMarks_[position] = viewHeld;
            }
        }
    }
    state.constructionKey_ = std::move(key);
}

std::optional<std::size_t> RenderPass::reusedPlace(ItemViewSet& state, Reuse& reuse,
                                                   const SourceItem& item, std::size_t index,
                                                   std::size_t place) {
    const auto& old = state.views_;
    const std::string& identity = item.identity.token;
    if (reuse.byPlace && place < old.size() && old[place]->identity().token == identity) {
        return state.viewMarks_[place] == viewFree ? std::optional(place) : std::nullopt;
    }
    if (!reuse.table) {
        reuse.table.emplace();
        reuse.table->reserve(old.size());
        for (std::size_t position = 0; position < old.size(); ++position) {
            reuse.table->emplace(
                reuseKey(old[position]->identity().token, position, reuse.madeKeys), position);
        }
    }
    const auto found = reuse.table->find(reuseKey(identity, index, reuse.madeKeys));
    if (found == reuse.table->end() || state.viewMarks_[found->second] != viewFree) {
        return std::nullopt;
    }
    return found->second;
}

RenderPass::Built RenderPass::buildViews(RenderCoordinator& coordinator,
                                         std::vector<SourceItem>& items, const Lowered& lowered,
                                         Reuse& reuse, const ChromeConfig& chrome,
                                         bool reapplyBoxes) {
    const auto& deps = coordinator.dependencies();
    auto& state = ItemViewSet::of(coordinator);
    // Read once for the pass: every reused view that carries a band takes the same one.
    std::optional<BoxItemView::ActiveIndicatorBand> band;
    // The drawn items are gathered at the front of the list, which the views then keep: the
    // list is already in memory, where a new one would be fresh pages on every pass.
    Built built;
    auto& views = state.nextViews_;
    auto& boxes = state.nextPassBoxes_;
    views.clear();
    boxes.clear();
    views.reserve(items.size());
    boxes.reserve(items.size());
    const std::optional<double> settledSide = coordinator.sizingOutcome().settledIconSide();
    const auto showsShrunk = [&settledSide, &chrome](const ResolvedBox& shown,
                                                     const ResolvedBox& resting) {
        return settledSide && *settledSide < chrome.itemSize &&
               ItemViewBuilder::showsAtIconSide(shown, resting, *settledSide);
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        SourceItem& item = items[i];
        const auto& box = lowered[i];
        if (!box) {
            continue;
        }
        std::shared_ptr<BoxItemView> view;
        if (const auto place = reusedPlace(state, reuse, item, i, views.size())) {
            view = state.views_[*place];
            state.viewMarks_[*place] = viewTaken;
            ++built.reused;
            view->setHidden(false);
            if (!(view->section() == item.placement.section)) {
                view->setSection(item.placement.section);
            }
            // A view already showing this box, or this box shrunk to the side the bar settled at
            // last, is left alone: the sizing below applies the box the bar settles at now, and
            // rebuilding the leaves twice on a crowded bar would change nothing.
            // On a crowded bar the view mostly shows the box shrunk, which is asked first.
            if (reapplyBoxes || !view->resolvedBox() ||
                !(showsShrunk(*view->resolvedBox(), *box) || *view->resolvedBox() == *box)) {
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
        views.push_back(std::move(view));
        if (built.kept != i) {
            items[built.kept] = std::move(item);
        }
        ++built.kept;
        boxes.push_back(box.get());
    }
    return built;
}

void RenderPass::retireStaleViews(ItemViewSet& state) {
    const bool staleViewsStay = platform::plantedFault("stale-item-views-stay-on-the-bar");
    const bool oldContainersStay = platform::plantedFault(dragGroupLeavesOldContainerFault);
    for (std::size_t position = 0; position < state.views_.size(); ++position) {
        if (state.viewMarks_[position] == viewTaken) {
            continue;
        }
        const auto& view = state.views_[position];
        if (staleViewsStay || (oldContainersStay && isContainerView(*view))) {
            state.nextViews_.push_back(view);
        } else {
            view->removeFromSuperview();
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
        built.reused == state.nextViews_.size() && state.nextViews_.size() == state.views_.size();
    // The two lists trade places, so each keeps its room for the next pass.
    std::swap(state.views_, state.nextViews_);
    state.nextViews_.clear();
    items.erase(items.begin() + std::ptrdiff_t(built.kept), items.end());
    state.sourceItems_ = std::move(items);
    for (const auto& view : state.views_) {
        if (view->superview() != &container) {
            container.addSubview(view);
        }
    }
    // Group containers above plain items when a view was made.
    if (built.reused < state.views_.size()) {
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
