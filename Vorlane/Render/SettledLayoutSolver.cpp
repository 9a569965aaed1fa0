// Settling the bar's layout for a pass.
#include "Vorlane/Render/SettledLayoutSolver.h"

#include "Engine/Configuration/ChromeContentAssembly.h"
#include "Engine/Layout/OverflowResolver.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/RenderCoordinator.h"

#include <algorithm>
#include <set>

namespace vorlane {

template <class T>
std::vector<T> SettledLayoutSolver::collapsingFoldedGrid(const std::vector<std::int64_t>& folded,
                                                         const std::vector<T>& list) {
    if (folded.empty()) {
        return list;
    }
    const std::int64_t host = folded.front();
    const std::set<std::int64_t> dropped(folded.begin(), folded.end());
    std::vector<T> kept;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto index = static_cast<std::int64_t>(i);
        if (!dropped.contains(index) || index == host) {
            kept.push_back(list[i]);
        }
    }
    return kept;
}

double SettledLayoutSolver::overflowScale(const std::vector<double>& naturalMains,
                                          const std::vector<double>& condensedMains) {
    for (std::size_t i = 0; i < naturalMains.size(); ++i) {
        if (naturalMains[i] > 0) {
            return i < condensedMains.size() ? condensedMains[i] / naturalMains[i] : 1.0;
        }
    }
    return 1.0;
}

std::vector<platform::Size> SettledLayoutSolver::containerFootprintSizes(
    const std::vector<platform::Size>& drawnSizes,
    const std::vector<std::shared_ptr<BoxItemView>>& views) {
    std::vector<platform::Size> sizes;
    const std::size_t count = std::min(drawnSizes.size(), views.size());
    for (std::size_t i = 0; i < count; ++i) {
        const BoxItemView& view = *views[i];
        if (view.grantedContainerBox) {
            sizes.push_back(*view.grantedContainerBox);
        } else if (view.foldHostFootprint) {
            sizes.push_back(*view.foldHostFootprint);
        } else if (view.declaredContainerFootprint) {
            sizes.push_back(*view.declaredContainerFootprint);
        } else {
            sizes.push_back(drawnSizes[i]);
        }
    }
    return sizes;
}

double SettledLayoutSolver::outsideDropGrowth(const RenderCoordinator& coordinator) {
    const auto& router = coordinator.dependencies().inputRouter;
    const auto summary = router ? router->dragRenderSummary() : std::nullopt;
    if (!summary || summary->hiddenIdentity) {
        return 0;
    }
    double growth = 0;
    for (const auto& [identity, offset] : summary->shiftOffsets) {
        growth = std::max(growth, offset);
    }
    return growth;
}

void SettledLayoutSolver::forgetContentExtent(RenderCoordinator& coordinator) {
    SettledState::of(coordinator).contentExtent_.reset();
}

std::optional<SettledLayout>
SettledLayoutSolver::computeSettledLayout(RenderCoordinator& coordinator) {
    auto& state = SettledState::of(coordinator);
    RenderStages& stages = *coordinator.dependencies().stages;
    const ChromeConfig chrome = coordinator.currentChrome();
    if (coordinator.itemViews().empty()) {
        const double gap =
            chrome.itemSize * ChromeConfig::defaultGapProportion * chrome.gapModifier;
        state.contentExtent_ =
            ChromeContentAssembly::settledContentExtent({}, gap, chrome.endPad, chrome.itemSize);
        state.gap_ = gap;
        state.layout_.reset();
        // An empty bar rests at the item size: nothing is drawn, so nothing is condensed.
        BarSizing resting;
        resting.iconSide = chrome.itemSize;
        resting.restingIconSide = chrome.itemSize;
        resting.gap = gap;
        stages.applyBarSizing(coordinator, resting);
        return std::nullopt;
    }
    const double available =
        std::max(stages.mainAxisAvailability(coordinator) - 2 * chrome.endPad, 0.0);
    stages.prepareCompaction(coordinator, available);
    BarSizing sizing = stages.solveBarSizing(coordinator, available);

    const auto& folded = coordinator.sizingOutcome().foldedGridIndices();
    std::vector<std::shared_ptr<BoxItemView>> views =
        collapsingFoldedGrid(folded, coordinator.itemViews());
    std::vector<platform::Size> sizes = collapsingFoldedGrid(folded, sizing.drawnSizes);
    const bool vertical = coordinator.isVertical();
    std::vector<double> mains;
    for (const auto& size : sizes) {
        mains.push_back(vertical ? size.height : size.width);
    }
    const std::size_t pairCount =
        std::min(mains.empty() ? std::size_t{0} : mains.size() - 1, sizing.pairGaps.size());
    std::vector<double> pairGaps(sizing.pairGaps.begin(),
                                 sizing.pairGaps.begin() + std::ptrdiff_t(pairCount));

    const OverflowResolution overflow =
        OverflowResolver::resolve(OverflowInput{mains, sizing.gap, pairGaps, available});
    double walkGap = sizing.gap;
    std::vector<double> walkPairGaps = pairGaps;
    std::vector<double> placementMains = mains;
    if (const auto* condensed = overflow.asCondensed()) {
        const double scale = overflowScale(mains, condensed->slotExtents);
        for (auto& size : sizes) {
            size = {size.width * scale, size.height * scale};
        }
        BarSizing scaled = sizing;
        scaled.iconSide *= scale;
        scaled.restingIconSide *= scale;
        scaled.gap = condensed->gap;
        for (auto& size : scaled.drawnSizes) {
            size = {size.width * scale, size.height * scale};
        }
        for (auto& gap : scaled.pairGaps) {
            gap *= scale;
        }
        stages.applyBarSizing(coordinator, scaled);
        walkGap = condensed->gap;
        walkPairGaps = condensed->pairGaps;
        placementMains = condensed->slotExtents;
    } else {
        stages.applyBarSizing(coordinator, sizing);
    }
    std::vector<platform::Size> placementSizes = containerFootprintSizes(sizes, views);
    double contentExtent = ChromeContentAssembly::settledContentExtent(
        placementMains, walkGap, walkPairGaps, chrome.endPad, chrome.itemSize);
    // A bar that had to give way holds the whole length it may use: the sizing settles on the
    // largest of a few steps that fits, so its items rarely fill that length exactly, and a bar
    // that hugged them would jump shorter each time a newcomer pushed it down a step.
    if (overflow.asCondensed() || sizing.scalar < 1 || sizing.labelsDropped) {
        contentExtent = std::max(contentExtent, available + 2 * chrome.endPad);
    }
    state.contentExtent_ = contentExtent;
    state.gap_ = walkGap;
    SettledLayout layout{std::move(placementMains), std::move(views),
                         std::move(placementSizes), walkGap,
                         std::move(walkPairGaps),   contentExtent};
    state.layout_ = layout;
    return layout;
}

} // namespace vorlane

namespace vorlane {

template std::vector<std::shared_ptr<BoxItemView>>
SettledLayoutSolver::collapsingFoldedGrid(const std::vector<std::int64_t>&,
                                          const std::vector<std::shared_ptr<BoxItemView>>&);
template std::vector<platform::Size>
SettledLayoutSolver::collapsingFoldedGrid(const std::vector<std::int64_t>&,
                                          const std::vector<platform::Size>&);

} // namespace vorlane
