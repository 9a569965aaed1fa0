// The per-pass compaction reset, the item cap's fold and the sizing's debug line.
#include "Vorlane/Render/CompactionUnderPressure.h"

#include "Engine/Layout/ItemSizeSolver.h"
#include "Hosting/Interaction/CompactionStrategy.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/GroupMemberPlanner.h"
#include "Vorlane/Render/ItemLookSettings.h"
#include "Vorlane/Render/ItemSizingStage.h"
#include "Vorlane/Render/ItemViewBuilder.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "Vorlane/Render/RenderStages.h"

#include <cmath>

namespace vorlane {

namespace {

// A view counts as a container as soon as one of the three sizes is set. The reset uses this to
// pass over ordinary item views before it looks at their items.
bool isContainerView(const BoxItemView& view) {
    return view.grantedContainerBox || view.foldHostFootprint || view.declaredContainerFootprint;
}

// Applies the box only when the view has none yet or holds a different one, so a pass that ends in
// the same look does not apply it again.
void applyIfChanged(BoxItemView& view, const ResolvedBox& box) {
    if (!view.resolvedBox() || !(*view.resolvedBox() == box)) {
        view.applyResolvedBox(box);
    }
}

} // namespace

void CompactionUnderPressure::resetCompactionState(RenderCoordinator& coordinator,
                                                   RenderStages& stages) {
    platform::assertMainThread("RenderCoordinator.resetCompactionState");
    auto& outcome = SizingOutcome::of(coordinator);
    outcome.degradations_.clear();
    outcome.foldedGridIndices_.clear();
    outcome.barOverlapActive_ = false;

    const auto& views = coordinator.itemViews();
    const auto& items = coordinator.itemViewSourceItems();
    // The list is rebuilt in step with the items, one flag for each at the same index, whichever
    // branch below fills it.
    outcome.hoverReserve_.clear();
    // Only the standard hover effect reserves room: under any other no item is asked.
    if (ItemLookSettings::hoverEffect(coordinator) != HoverEffect::standard) {
        outcome.hoverReserve_.assign(items.size(), false);
    } else {
        for (const auto& item : items) {
            outcome.hoverReserve_.push_back(
                GroupMemberPlanner::reservesHoverRoom(coordinator, item, false, std::nullopt));
        }
    }

    // Views and items are paired by index, and the two lists may differ in length here. With 10
    // views and 9 items the tenth view is left as it is.
    const std::size_t count = std::min(views.size(), items.size());
    for (std::size_t i = 0; i < count; ++i) {
        BoxItemView& view = *views[i];
        if (!isContainerView(view)) {
            continue;
        }
        const SourceItem& item = items[i];
        if (!ItemSizingStage::gapContext(item)) {
            // Only a fold host is a container without being a group: it shows its own item again.
            stages.clearMemberPlans(coordinator, view);
            continue;
        }
        // A member-laid group keeps its own plans; when it hosted the fold, it loses the fold's
        // footprint and plan and shows its own container again.
        const bool hostedFold = view.foldHostFootprint ||
                                coordinator.memberPlans().foldHost().contains(view.identity());
        // Either trace of the fold is enough, the footprint on the view or the plan in the table.
        // A container with neither shows its own members already and is passed over.
        if (!hostedFold) {
            continue;
        }
        // This erases both traces, so they have to be read before it. The group's own declared and
        // granted plans survive the call.
        GroupMemberPlanner::clearFoldHostPlan(coordinator, view);
        // When the item lowers to no box, the view keeps the box it has. The fold's footprint and
        // plan are gone all the same.
        if (const auto box = ItemViewBuilder::lowerItem(coordinator, item, false, std::nullopt,
                                                        BadgeCornerSurvival::all())) {
            applyIfChanged(view, *box);
        }
    }
}

void CompactionUnderPressure::applyItemCap(RenderCoordinator& coordinator, double available,
                                           const FoldHostPlanner& planner) {
    applyItemCap(coordinator, coordinator.itemViews(), coordinator.itemViewSourceItems(), available,
                 planner);
}

void CompactionUnderPressure::applyItemCap(RenderCoordinator& coordinator,
                                           const std::vector<std::shared_ptr<BoxItemView>>& views,
                                           const std::vector<SourceItem>& items, double available,
                                           const FoldHostPlanner& planner) {
    platform::assertMainThread("RenderCoordinator.applyItemCap");
    // The setting is looked at before anything is planned or changed, so a disabled cap leaves the
    // views, the plans and the folded indices alone.
    const auto pipeline = ItemSizingStage::compactionPipeline(coordinator);
    if (!ItemSizingStage::isCompactionStepEnabled(HardItemCapCompactionStrategy::strategyID,
                                                  pipeline)) {
        return;
    }
    const std::size_t count = views.size();
    // Eight items pass through unfolded. With nine, the ninth is the host and also the only folded
    // item. An unset planner is caught here because calling an empty std::function throws.
    if (count != items.size() || count <= keptItemCount || !planner) {
        return;
    }
    // The list starts with the host's own item: of 12 items it holds copies of those at indices 8
    // to 11.
    const std::vector<SourceItem> folded(items.begin() + std::ptrdiff_t(keptItemCount),
                                         items.end());
    auto plan = planner(coordinator, folded, available);
    // Nothing has been altered up to this point, so a fold without a plan leaves no half-made host
    // behind.
    if (!plan) {
        return;
    }
    // The index is in range because the count was checked to be above keptItemCount and equal for
    // both lists.
    BoxItemView& host = *views[keptItemCount];
    applyIfChanged(host, foldHostBox(coordinator, items[keptItemCount]));
    // The fold wins over whatever the host's own item would show: a grant of its own members
    // would take precedence over the fold's plan.
    host.grantedContainerBox.reset();
    // The size is taken while the plan is still whole; the next statement moves the plan into the
    // fold-host table.
    host.foldHostFootprint = plan->totalSize;
    GroupMemberPlanner::hostFold(coordinator, host.identity(), std::move(*plan));
    recordFold(coordinator, keptItemCount, count);
}

void CompactionUnderPressure::recordFold(RenderCoordinator& coordinator, std::size_t host,
                                         std::size_t end) {
    auto& folded = SizingOutcome::of(coordinator).foldedGridIndices_;
    folded.clear();
    // The host's own index is included. A host of 8 and an end of 12 record 8, 9, 10 and 11; an
    // end not above the host leaves the list empty.
    for (std::size_t i = host; i < end; ++i) {
        folded.push_back(static_cast<std::int64_t>(i));
    }
}

std::string CompactionUnderPressure::sizingLine(RenderCoordinator& coordinator,
                                                const BarSizing& sizing, double available) {
    const double total = ItemSizeSolver::totalMain(sizing, coordinator.barAxis());
    // The side is cut before it is formatted, so 47.9 reads as 47 instead of being rounded up to
    // 48.
    const double icon = std::trunc(sizing.iconSide);
    // The last word compares the room with the whole length along the bar: a total of 500 in 480
    // is condensed, while exactly 500 in 500 still fits.
    return "SIZE:scalar=" + platform::formatFixed(sizing.scalar, 3) +
           ">icon=" + platform::formatFixed(icon, 0) +
           ">gap=" + platform::formatFixed(sizing.gap, 1) +
           ">labels=" + (sizing.labelsDropped ? "dropped" : "kept") +
           (available < total ? ">condensed" : ">fit");
}

void CompactionUnderPressure::logSizing(RenderCoordinator& coordinator, const BarSizing& sizing,
                                        double available) {
    // The line is built inside the check, so no text is put together while debug logging is off.
    if (platform::debugLogEnabled()) {
        platform::debugLog(sizingLine(coordinator, sizing, available));
    }
}

ResolvedBox CompactionUnderPressure::foldHostBox(RenderCoordinator& coordinator,
                                                 const SourceItem& host) {
    // The member step's empty container with the host's fills, always opaque.
    ResolvedBox box = GroupMemberPlanner::containerBox(coordinator, host);
    // containerBox copies the opacity of a composed look, so a dimmed host item would otherwise
    // dim the whole fold.
    box.decoration.opacity = 1;
    return box;
}

} // namespace vorlane
