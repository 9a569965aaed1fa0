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
    const ChromeConfig chrome = coordinator.currentChrome();
    const double itemSize = chrome.itemSize;
    const LeafMeasuringContext context = measuringContext(coordinator);
    const bool vertical = coordinator.isVertical();
    auto& state = ThicknessState::of(coordinator);
    // Each pass asks, and most change one view's box or none: a view that shows the box it
    // showed at the last answer, in the same context, has the extent it had then. Only the views
    // showing another box are measured (through their extent trackers) and set in the kept
    // maximum, which the thickness follows: the thickest item across plus both cross pads.
    auto& kept = state.lastBarThickness_;
    const bool sameContext = kept && kept->context == context && kept->vertical == vertical;
    if (sameContext && kept->gapModifier == chrome.gapModifier &&
        kept->crossPad == chrome.crossPad) {
        std::size_t index = 0;
        bool sameViews = true;
        for (const auto& view : coordinator.itemViews()) {
            if (!view->resolvedBox()) {
                continue;
            }
            if (index == kept->extents.size()) {
                sameViews = false;
                break;
            }
            auto& entry = kept->extents[index];
            if (entry.first != view->boxSerial()) {
                entry = {view->boxSerial(), coordinator.shownBoxExtent(*view, itemSize)};
                state.cache_.update(static_cast<std::int64_t>(index),
                                    vertical ? entry.second.width : entry.second.height);
            }
            ++index;
        }
        if (sameViews && index == kept->extents.size()) {
            kept->thickness = (chrome.crossPad + chrome.crossPad) + state.cache_.currentMax;
            return kept->thickness;
        }
    }
    // Otherwise every extent is gathered again, those of views still showing the box they
    // showed then taken as they were, and the maximum seeded afresh.
    ThicknessState::Answer inputs{{}, context, vertical, chrome.gapModifier, chrome.crossPad, 0};
    const auto* last = sameContext ? &*kept : nullptr;
    inputs.extents.reserve(coordinator.itemViews().size());
    for (const auto& view : coordinator.itemViews()) {
        if (!view->resolvedBox()) {
            continue;
        }
        const std::size_t index = inputs.extents.size();
        if (last && index < last->extents.size() &&
            last->extents[index].first == view->boxSerial()) {
            inputs.extents.push_back(last->extents[index]);
            continue;
        }
        inputs.extents.emplace_back(view->boxSerial(), coordinator.shownBoxExtent(*view, itemSize));
    }
    std::vector<platform::Size> natural;
    natural.reserve(inputs.extents.size());
    for (const auto& entry : inputs.extents) {
        natural.push_back(entry.second);
    }
    if (natural.empty()) {
        natural.push_back(naturalExtent(RenderCoordinator::sampleBox(), coordinator, itemSize));
    }
    inputs.thickness = thicknessOf(coordinator, natural);
    state.lastBarThickness_ = std::move(inputs);
    return state.lastBarThickness_->thickness;
}

LeafMeasuringContext BarThickness::measuringContext(const RenderCoordinator& coordinator) {
    const double itemSize = coordinator.currentChrome().itemSize;
    const auto& measurer = *coordinator.dependencies().leafMeasurer;
    return LeafMeasuringContext{MeasureKey{measurer.font().name, measurer.font().pointSize,
                                           measurer.backingScale(), coordinator.barAxis()},
                                platform::Size{itemSize, itemSize}};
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
    auto& state = ThicknessState::of(coordinator);
    state.lastBarThickness_.reset();
    state.cache_.seed(crossExtents);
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
