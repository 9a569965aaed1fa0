// The bar's thickness from its items' natural cross extents.
#include "Vorlane/Render/BarThickness.h"

#include "Engine/Layout/FlexArrangement.h"
#include "Engine/Rendering/ResolvedRenderDirtyGate.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Render/ItemViewBuilder.h"
#include "Vorlane/Render/RenderCoordinator.h"

#include <limits>

namespace vorlane {

double BarThickness::barThickness(RenderCoordinator& coordinator) {
    platform::assertMainThread("RenderCoordinator.barThickness");
    // Each view's box is measured through its extent tracker, so an unchanged box costs no
    // arrangement.
    const double itemSize = coordinator.currentChrome().itemSize;
    std::vector<platform::Size> natural;
    natural.reserve(coordinator.itemViews().size());
    for (const auto& view : coordinator.itemViews()) {
        if (view->resolvedBox()) {
            natural.push_back(coordinator.shownBoxExtent(*view, itemSize));
        }
    }
    if (natural.empty()) {
        natural.push_back(naturalExtent(RenderCoordinator::sampleBox(), coordinator, itemSize));
    }
    return thicknessOf(coordinator, natural);
}

std::vector<FlexBox> BarThickness::thicknessBoxes(RenderCoordinator& coordinator) {
    std::vector<FlexBox> boxes;
    for (const auto& item : coordinator.itemViewSourceItems()) {
        if (auto box = ItemViewBuilder::lowerItem(coordinator, item, false, std::nullopt,
                                                  BadgeCornerSurvival::all())) {
            boxes.push_back(std::move(box->box));
        }
    }
    if (boxes.empty()) {
        boxes.push_back(RenderCoordinator::sampleBox());
    }
    return boxes;
}

platform::Size BarThickness::thicknessLeafExtent(const RenderCoordinator& coordinator,
                                                 const Leaf& leaf, double itemSize) {
    // Every leaf goes through the counting measurer, so its count tells how many leaves a pass
    // measured; an image without a size of its own then takes the item size.
    const auto measured = coordinator.dependencies().measure->extent(leaf, coordinator.barAxis());
    if (const auto* image = leaf.as<Leaf::Image>(); image && !image->size) {
        return {itemSize, itemSize};
    }
    return measured.size(1.0);
}

platform::Size BarThickness::naturalExtent(const FlexBox& box, const RenderCoordinator& coordinator,
                                           double itemSize) {
    const LeafExtent leafExtent = [&coordinator, itemSize](const Leaf& leaf) {
        return thicknessLeafExtent(coordinator, leaf, itemSize);
    };
    return vorlane::naturalExtent(box, leafExtent);
}

double BarThickness::thickness(RenderCoordinator& coordinator, const std::vector<FlexBox>& boxes) {
    const double itemSize = coordinator.currentChrome().itemSize;
    std::vector<platform::Size> natural;
    natural.reserve(boxes.size());
    for (const auto& box : boxes) {
        natural.push_back(naturalExtent(box, coordinator, itemSize));
    }
    return thicknessOf(coordinator, natural);
}

double BarThickness::thicknessOf(RenderCoordinator& coordinator,
                                 const std::vector<platform::Size>& natural) {
    const ChromeConfig chrome = coordinator.currentChrome();
    const bool vertical = coordinator.isVertical();
    std::vector<std::pair<std::int64_t, double>> crossExtents;
    crossExtents.reserve(natural.size());
    for (std::size_t i = 0; i < natural.size(); ++i) {
        crossExtents.emplace_back(static_cast<std::int64_t>(i),
                                  vertical ? natural[i].width : natural[i].height);
    }
    ThicknessState::of(coordinator).cache_.seed(crossExtents);
    // A row (column on a vertical bar) of the items with the chrome's gap, centred across; no
    // item grows, so the row needs their extents alone.
    FlexBox bar;
    bar.direction = coordinator.barAxis();
    bar.gap = chrome.itemSize * ChromeConfig::defaultGapProportion * chrome.gapModifier;
    bar.align = CrossAlign::center;
    bar.justify = MainAlign::start;
    bar.padding.leadingCross = chrome.crossPad;
    bar.padding.trailingCross = chrome.crossPad;
    return arrange(bar, std::numeric_limits<double>::max(), natural).crossExtent;
}

} // namespace vorlane
