// The resting stages of the render pass: sizing at rest, placement in one line, no member plans.
#include "Engine/Geometry/BarGeometry.h"
#include "Engine/Layout/FlexArrangement.h"
#include "Platform/UI/Transaction.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/BarThickness.h"
#include "Vorlane/Render/GroupMemberPlanner.h"
#include "Vorlane/Render/ItemLookSettings.h"
#include "Vorlane/Render/ItemViewBuilder.h"
#include "Vorlane/Render/ItemViewPlacement.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "Vorlane/Render/RenderStages.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vorlane {

namespace {

bool isContainerView(const BoxItemView& view) {
    return view.grantedContainerBox || view.foldHostFootprint || view.declaredContainerFootprint;
}

platform::Task<std::map<std::string, std::vector<SourceItem>>> noWindowSets() {
    co_return std::map<std::string, std::vector<SourceItem>>{};
}

// Whether both tables stand as the last placement left them with every view at its frame now:
// most passes place every view where the last one did, and then nothing is copied or hashed.
// The placed table is walked in its own order beside the views it was made from, and the shown
// one beside it (a copy keeps the order); any other change of either makes both anew.
bool placedAsBefore(const PlacementState& state,
                    const std::vector<std::pair<const ItemIdentity*, platform::Rect>>& framed) {
    const auto& base = state.basePlacedFrames();
    const auto& shown = state.shownFrames();
    const auto& order = state.restingBaseOrder();
    if (base.size() != framed.size() || shown.size() != base.size() ||
        order.size() != base.size()) {
        return false;
    }
    auto shownEntry = shown.begin();
    std::size_t k = 0;
    for (const auto& [identity, frame] : base) {
        const std::size_t index = order[k++];
        if (index >= framed.size() || !(frame == framed[index].second) ||
            identity.token != framed[index].first->token ||
            shownEntry->first.token != identity.token || !(shownEntry->second == frame)) {
            return false;
        }
        ++shownEntry;
    }
    return true;
}

} // namespace

void RestingRenderStages::declareMemberPlan(RenderCoordinator& coordinator, BoxItemView& view,
                                            const SourceItem&) {
    clearMemberPlans(coordinator, view);
}

void RestingRenderStages::clearMemberPlans(RenderCoordinator& coordinator, BoxItemView& view) {
    GroupMemberPlanner::clearMemberPlans(coordinator, view);
}

std::optional<ResolvedBox> RestingRenderStages::memberContainerBox(RenderCoordinator&,
                                                                   const SourceItem&) {
    return std::nullopt;
}

platform::Task<std::map<std::string, std::vector<SourceItem>>>
RestingRenderStages::expandWindowSets(RenderCoordinator&, const std::vector<SourceItem>&) {
    return noWindowSets();
}

BarSizing RestingRenderStages::solveBarSizing(RenderCoordinator& coordinator, double) {
    const ChromeConfig chrome = coordinator.currentChrome();
    const double resting = std::floor(chrome.itemSize);
    BarSizing sizing;
    sizing.scalar = 1;
    sizing.iconSide = resting;
    sizing.restingIconSide = resting;
    sizing.gap = resting * ChromeConfig::defaultGapProportion * chrome.gapModifier;
    sizing.labelsDropped = false;
    // Items are measured at rest: a view an earlier crowded pass condensed shows a smaller box,
    // and measuring that would let the bar settle at a different side on every pass.
    const auto& views = coordinator.itemViews();
    const auto& items = coordinator.itemViewSourceItems();
    const auto& passBoxes = coordinator.viewSet().passBoxes();
    auto& outcome = SizingOutcome::of(coordinator);
    const auto& degradations = outcome.degradations_;
    // Within a pass each item's size at rest is its pass box's, kept while that box stands; out
    // of a pass nothing is kept, as the boxes are lowered afresh.
    const bool inPass = passBoxes.size() == views.size();
    auto& kept = outcome.restingEntries_;
    const LeafMeasuringContext context = BarThickness::measuringContext(coordinator);
    const std::uint64_t epoch = coordinator.viewSet().measuresEpoch();
    if (!inPass || outcome.restingContext_ != context || outcome.restingEpoch_ != epoch) {
        kept.clear();
        outcome.restingContext_ = inPass ? std::optional(context) : std::nullopt;
        outcome.restingEpoch_ = epoch;
    }
    if (inPass) {
        kept.resize(views.size());
    }
    sizing.drawnSizes.reserve(views.size());
    for (std::size_t i = 0; i < views.size(); ++i) {
        const BoxItemView& view = *views[i];
        if (inPass && i < items.size() && !isContainerView(view)) {
            auto& entry = kept[i];
            if (entry.restingBox.get() != passBoxes[i]) {
                entry = {};
                entry.extent = coordinator.restingBoxExtent(view.identity(), false,
                                                            passBoxes[i]->box, chrome.itemSize);
                if (const auto at = coordinator.viewSet().drawnBoxIndex(passBoxes[i], i)) {
                    entry.restingBox = coordinator.viewSet().drawnBoxes()[*at];
                }
            }
            sizing.drawnSizes.push_back(entry.extent);
            continue;
        }
        if (inPass) {
            kept[i] = {};
        }
        std::optional<ResolvedBox> lowered;
        const ResolvedBox* restingBox = nullptr;
        if (i < items.size() && !isContainerView(view) && !inPass) {
            if (const auto degraded = degradations.find(static_cast<std::int64_t>(i));
                degraded != degradations.end() && degraded->second.iconSide) {
                lowered = ItemViewBuilder::lowerItem(coordinator, items[i], false, std::nullopt,
                                                     BadgeCornerSurvival::all());
                restingBox = lowered ? &*lowered : nullptr;
            }
        }
        if (restingBox && !(view.resolvedBox() && *view.resolvedBox() == *restingBox)) {
            sizing.drawnSizes.push_back(coordinator.restingBoxExtent(
                view.identity(), false, restingBox->box, chrome.itemSize));
        } else {
            sizing.drawnSizes.push_back(coordinator.viewExtent(view, chrome.itemSize));
        }
    }
    if (sizing.drawnSizes.size() > 1) {
        sizing.pairGaps.assign(sizing.drawnSizes.size() - 1, sizing.gap);
    }
    return sizing;
}

void RestingRenderStages::applyBarSizing(RenderCoordinator& coordinator, const BarSizing& sizing) {
    auto& outcome = SizingOutcome::of(coordinator);
    outcome.settledIconSide_ = sizing.iconSide;
    const double itemSize = coordinator.currentChrome().itemSize;
    // Items condensed below the item size draw their images at the condensed side.
    const std::optional<double> iconSide =
        sizing.iconSide < itemSize ? std::optional<double>(sizing.iconSide) : std::nullopt;
    const auto& views = coordinator.itemViews();
    const auto& items = coordinator.itemViewSourceItems();
    // Within a pass the item's resting box is the one the pass lowered its view to.
    const auto& passBoxes = coordinator.viewSet().passBoxes();
    const bool inPass = passBoxes.size() == views.size();
    auto& degradations = outcome.degradations_;
    // The degradations are walked beside the views, index for index, so each is found and set
    // where the walk stands rather than looked up from the top.
    auto at = degradations.begin();
    const auto setDegradation = [&](std::int64_t index) {
        const ItemDegradation degradation{false, iconSide};
        if (at != degradations.end() && at->first == index) {
            at->second = degradation;
        } else {
            at = degradations.emplace_hint(at, index, degradation);
        }
    };
    for (std::size_t i = 0; i < views.size(); ++i) {
        BoxItemView& view = *views[i];
        view.sizingScalar = sizing.scalar;
        const auto index = static_cast<std::int64_t>(i);
        while (at != degradations.end() && at->first < index) {
            ++at;
        }
        const bool wasCondensed =
            at != degradations.end() && at->first == index && at->second.iconSide != std::nullopt;
        // A view keeps its box unless it is condensed now or was condensed before and must go
        // back to its resting size.
        if (i >= items.size() || isContainerView(view) || (!iconSide && !wasCondensed)) {
            continue;
        }
        const SourceItem& item = items[i];
        // These stages give no group a container box, so the box at the side is the resting one
        // with its images at the side: a view that shows it already is left alone without
        // building that box again. A view still showing the box it was found to show this pass
        // box at this side with is not compared again.
        auto* entry = inPass && i < outcome.restingEntries_.size() &&
                              outcome.restingEntries_[i].restingBox.get() == passBoxes[i]
                          ? &outcome.restingEntries_[i]
                          : nullptr;
        if (entry && view.resolvedBox() && entry->shownSerial == view.boxSerial() &&
            entry->shownSide == iconSide) {
            setDegradation(index);
            continue;
        }
        if (inPass && view.resolvedBox() &&
            (iconSide
                 ? ItemViewBuilder::showsAtIconSide(*view.resolvedBox(), *passBoxes[i], *iconSide)
                 : *view.resolvedBox() == *passBoxes[i])) {
            if (entry) {
                entry->shownSerial = view.boxSerial();
                entry->shownSide = iconSide;
            }
            setDegradation(index);
            continue;
        }
        const auto box =
            inPass ? ItemViewBuilder::atIconSide(coordinator, item, *passBoxes[i], iconSide)
                   : ItemViewBuilder::lowerItem(coordinator, item, false, iconSide,
                                                BadgeCornerSurvival::all());
        if (box) {
            // A view already showing this box is left alone: rebuilding its leaves changes
            // nothing.
            if (!view.resolvedBox() || !(*view.resolvedBox() == *box)) {
                view.applyResolvedBox(*box);
            }
            setDegradation(index);
        }
    }
    outcome.barOverlapActive_ =
        std::any_of(sizing.pairGaps.begin(), sizing.pairGaps.end(), [](double g) { return g < 0; });
}

double RestingRenderStages::mainAxisAvailability(RenderCoordinator& coordinator) {
    const auto host = coordinator.host();
    if (!host) {
        return 0;
    }
    return BarGeometry::mainAxisAvailability(BarGeometry::physicalEdge(host->edge()),
                                             host->screen(), coordinator.currentChrome().edgeInset);
}

double RestingRenderStages::passMotionDuration(RenderCoordinator& coordinator,
                                               const std::optional<SettledLayout>& layout) {
    return ItemViewPlacement::passMotionDuration(coordinator, layout);
}

void RestingRenderStages::placeItemViews(RenderCoordinator& coordinator,
                                         const std::optional<SettledLayout>& layout,
                                         platform::View& container, double) {
    auto& state = PlacementState::of(coordinator);
    if (!layout) {
        state.basePlacedFrames_.clear();
        return;
    }
    const ChromeConfig chrome = coordinator.currentChrome();
    double length = mainAxisAvailability(coordinator);
    if (chrome.sizing == ChromeSizing::contentHugging) {
        length = std::min(length, layout->contentExtent);
    }
    const double thickness = coordinator.barThickness();
    if (layout->placementViews.empty()) {
        state.basePlacedFrames_.clear();
        ItemViewPlacement::showOnly(coordinator.itemViews(), {}, 0, container);
        return;
    }
    const bool vertical = coordinator.isVertical();
    const std::size_t count =
        std::min({layout->placementViews.size(), layout->placementMains.size(),
                  layout->placementSizes.size()});
    std::vector<platform::Size> extents;
    for (std::size_t i = 0; i < count; ++i) {
        const double main = layout->placementMains[i];
        const platform::Size drawn = layout->placementSizes[i];
        extents.push_back(vertical ? platform::Size{drawn.width, main}
                                   : platform::Size{main, drawn.height});
    }
    FlexBox bar;
    bar.direction = vertical ? Axis::column : Axis::row;
    bar.gap = layout->walkGap;
    bar.padding.leadingMain = chrome.endPad;
    bar.padding.trailingMain = chrome.endPad;
    bar.align = CrossAlign::center;
    bar.justify = ItemLookSettings::justify(coordinator);
    // No item grows, and a child that does not grow is nothing to the arrangement but its
    // extent: the row needs no children of its own.
    const FlexArrangement arranged = arrange(bar, length, extents, layout->walkPairGaps);
    ItemViewPlacement::showOnly(coordinator.itemViews(), layout->placementViews,
                                std::min(count, arranged.frames.size()), container);

    const DockEdge edge = coordinator.edge();
    // Each placed view's frame, its identity read in place.
    std::vector<std::pair<const ItemIdentity*, platform::Rect>> framed;
    framed.reserve(count);
    const std::vector<platform::Rect> frames =
        ItemViewPlacement::barFrames(arranged, extents, count, thickness, length, vertical);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const platform::Rect& placed = frames[i];
        const auto gapBefore = [&](std::size_t index) {
            return index < layout->walkPairGaps.size() && layout->walkPairGaps[index] <= 0
                       ? -layout->walkPairGaps[index]
                       : 0.0;
        };
        const double leading = i > 0 ? gapBefore(i - 1) : 0.0;
        const double trailing = gapBefore(i);
        BoxItemView& view = *layout->placementViews[i];
        auto reserve = coordinator.mainAxisInsetRect(leading, trailing, placed.size);
        view.setAutoresizingMask(platform::kViewNotSizable);
        view.hoverLiftOrientation = edge.orientation;
        // Frames are set at once: the glides between passes come with the motion step. A view
        // that stands where it stood with the same reserve has its fills laid out as they are
        // (a change of hover or look lays them out again itself).
        if (!(view.frame() == placed && reserve == view.washReserveFrame)) {
            view.washReserveFrame = std::move(reserve);
            platform::Transaction::withoutActions([&] {
                view.setFrame(placed);
                view.layoutFillLayers();
            });
        }
        framed.emplace_back(&view.identity(), placed);
    }
    if (placedAsBefore(state, framed)) {
        return;
    }
    auto& base = state.basePlacedFrames_;
    base.clear();
    base.reserve(framed.size());
    // Which placed view each entry of the table stands for, in the table's own order, so that
    // the next pass can walk it beside the views.
    std::vector<std::pair<const FramesByIdentity::value_type*, std::size_t>> entries;
    entries.reserve(framed.size());
    for (std::size_t i = 0; i < framed.size(); ++i) {
        const auto [entry, inserted] = base.insert_or_assign(*framed[i].first, framed[i].second);
        entries.emplace_back(&*entry, i);
    }
    std::sort(entries.begin(), entries.end());
    auto& order = state.restingBaseOrder_;
    order.clear();
    if (base.size() == framed.size()) {
        for (const auto& entry : base) {
            const auto found =
                std::lower_bound(entries.begin(), entries.end(), &entry,
                                 [](const auto& held, const FramesByIdentity::value_type* wanted) {
                                     return std::less<>()(held.first, wanted);
                                 });
            order.push_back(found->second);
        }
    }
    // The resting stages show every view where it is placed; a copy keeps the identities'
    // hashes, so no identity is hashed a second time, and the table's order with them.
    state.shownFrames_ = base;
}

} // namespace vorlane
