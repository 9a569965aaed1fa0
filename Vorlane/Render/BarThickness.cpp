// The bar's thickness from its items' natural cross extents.
#include "Vorlane/Render/BarThickness.h"

#include "Engine/Layout/FlexArrangement.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Render/ItemViewBuilder.h"
#include "Vorlane/Render/RenderCoordinator.h"

#include <limits>

namespace vorlane {

double BarThickness::barThickness(RenderCoordinator& coordinator) {
    platform::assertMainThread("RenderCoordinator.barThickness");
    std::vector<FlexBox> boxes;
    for (const auto& view : coordinator.itemViews()) {
        if (view->resolvedBox()) {
            boxes.push_back(view->resolvedBox()->box);
        }
    }
    if (boxes.empty()) {
        boxes.push_back(RenderCoordinator::sampleBox());
    }
    return thickness(coordinator, boxes);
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
    if (const auto* image = leaf.as<Leaf::Image>(); image && !image->size) {
        return {itemSize, itemSize};
    }
    return coordinator.dependencies().measure->extent(leaf, coordinator.barAxis()).size(1.0);
}

FlexBox BarThickness::barThicknessBox(const RenderCoordinator& coordinator,
                                      const std::vector<FlexBox>& boxes) {
    const ChromeConfig chrome = coordinator.currentChrome();
    FlexBox bar;
    bar.direction = coordinator.barAxis();
    bar.gap = chrome.itemSize * ChromeConfig::defaultGapProportion * chrome.gapModifier;
    bar.align = CrossAlign::center;
    bar.justify = MainAlign::start;
    for (const auto& box : boxes) {
        bar.children.push_back(FlexChild{0, FlexContent::box(box)});
    }
    return bar;
}

double BarThickness::thickness(RenderCoordinator& coordinator, const std::vector<FlexBox>& boxes) {
    const ChromeConfig chrome = coordinator.currentChrome();
    const LeafExtent leafExtent = [&coordinator, size = chrome.itemSize](const Leaf& leaf) {
        return thicknessLeafExtent(coordinator, leaf, size);
    };
    const bool vertical = coordinator.isVertical();
    std::vector<platform::Size> natural;
    std::vector<std::pair<std::int64_t, double>> crossExtents;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const FlexArrangement arranged = arrange(boxes[i], platform::Size{0, 0}, leafExtent);
        const platform::Size size = boxes[i].direction == Axis::row
                                        ? platform::Size{arranged.mainExtent, arranged.crossExtent}
                                        : platform::Size{arranged.crossExtent, arranged.mainExtent};
        natural.push_back(size);
        crossExtents.emplace_back(static_cast<std::int64_t>(i),
                                  vertical ? size.width : size.height);
    }
    ThicknessState::of(coordinator).cache_.seed(crossExtents);
    FlexBox bar = barThicknessBox(coordinator, boxes);
    bar.padding.leadingCross = chrome.crossPad;
    bar.padding.trailingCross = chrome.crossPad;
    return arrange(bar, std::numeric_limits<double>::max(), natural).crossExtent;
}

} // namespace vorlane
