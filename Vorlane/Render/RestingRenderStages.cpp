// The resting stages of the render pass: sizing at rest, placement in one line, no member plans.
#include "Engine/Geometry/BarGeometry.h"
#include "Engine/Layout/FlexArrangement.h"
#include "Platform/UI/Transaction.h"
#include "Vorlane/ItemViews/BoxItemView.h"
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
    const auto& degradations = SizingOutcome::of(coordinator).degradations_;
    sizing.drawnSizes.reserve(views.size());
    for (std::size_t i = 0; i < views.size(); ++i) {
        const BoxItemView& view = *views[i];
        std::optional<ResolvedBox> lowered;
        const ResolvedBox* restingBox = nullptr;
        if (i < items.size() && !isContainerView(view)) {
            if (passBoxes.size() == views.size()) {
                restingBox = passBoxes[i];
            } else if (const auto degraded = degradations.find(static_cast<std::int64_t>(i));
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
    for (std::size_t i = 0; i < coordinator.itemViews().size(); ++i) {
        BoxItemView& view = *coordinator.itemViews()[i];
        view.sizingScalar = sizing.scalar;
        const auto index = static_cast<std::int64_t>(i);
        const auto degraded = outcome.degradations_.find(index);
        const bool wasCondensed =
            degraded != outcome.degradations_.end() && degraded->second.iconSide != std::nullopt;
        // A view keeps its box unless it is condensed now or was condensed before and must go
        // back to its resting size.
        if (i >= coordinator.itemViewSourceItems().size() || isContainerView(view) ||
            (!iconSide && !wasCondensed)) {
            continue;
        }
        const SourceItem& item = coordinator.itemViewSourceItems()[i];
        // Within a pass the item's resting box is the one the pass lowered its view to.
        const auto& passBoxes = coordinator.viewSet().passBoxes();
        // These stages give no group a container box, so the box at the side is the resting one
        // with its images at the side: a view that shows it already is left alone without
        // building that box again.
        if (passBoxes.size() == coordinator.itemViews().size() && view.resolvedBox() &&
            (iconSide
                 ? ItemViewBuilder::showsAtIconSide(*view.resolvedBox(), *passBoxes[i], *iconSide)
                 : *view.resolvedBox() == *passBoxes[i])) {
            outcome.degradations_[index] = ItemDegradation{false, iconSide};
            continue;
        }
        const auto box =
            passBoxes.size() == coordinator.itemViews().size()
                ? ItemViewBuilder::atIconSide(coordinator, item, *passBoxes[i], iconSide)
                : ItemViewBuilder::lowerItem(coordinator, item, false, iconSide,
                                             BadgeCornerSurvival::all());
        if (box) {
            // A view already showing this box is left alone: rebuilding its leaves changes
            // nothing.
            if (!view.resolvedBox() || !(*view.resolvedBox() == *box)) {
                view.applyResolvedBox(*box);
            }
            outcome.degradations_[index] = ItemDegradation{false, iconSide};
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
    bar.children.assign(count, FlexChild{0, FlexContent::leaf(Leaf::label(""))});
    const FlexArrangement arranged = arrange(bar, length, extents, layout->walkPairGaps);
    ItemViewPlacement::showOnly(coordinator.itemViews(), layout->placementViews,
                                std::min(count, arranged.frames.size()), container);

    const DockEdge edge = coordinator.edge();
    // Each placed view's frame, its identity read in place.
    std::vector<std::pair<const ItemIdentity*, platform::Rect>> framed;
    framed.reserve(count);
    for (std::size_t i = 0; i < count && i < arranged.frames.size(); ++i) {
        const platform::Rect& frame = arranged.frames[i];
        const double mainStart = vertical ? frame.minY() : frame.minX();
        const double mainLength = vertical ? frame.height() : frame.width();
        const double cross = vertical ? extents[i].width : extents[i].height;
        const double crossOffset = std::max((thickness - cross) * 0.5, 0.0);
        const platform::Rect placed =
            vertical ? platform::Rect{{crossOffset, mainStart}, {cross, mainLength}}
                     : platform::Rect{{mainStart, crossOffset}, {mainLength, cross}};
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
    // Most passes place every view where the last one did: the tables kept then stand as they
    // are, with no identity copied into fresh ones. A table that holds an identity no view has,
    // a repeated identity or another frame makes both anew.
    auto& base = state.basePlacedFrames_;
    bool asPlaced = base.size() == framed.size() && state.shownFrames_.size() == base.size();
    std::vector<const FramesByIdentity::value_type*> matched;
    if (asPlaced) {
        matched.reserve(framed.size());
        for (const auto& [identity, frame] : framed) {
            const auto found = base.find(*identity);
            if (found == base.end() || !(found->second == frame)) {
                asPlaced = false;
                break;
            }
            matched.push_back(&*found);
        }
    }
    if (asPlaced) {
        std::sort(matched.begin(), matched.end(), std::less<>());
        asPlaced = std::adjacent_find(matched.begin(), matched.end()) == matched.end() &&
                   state.shownFrames_ == base;
    }
    if (asPlaced) {
        return;
    }
    base.clear();
    base.reserve(framed.size());
    for (const auto& [identity, frame] : framed) {
        base[*identity] = frame;
    }
    // The resting stages show every view where it is placed; a copy keeps the identities'
    // hashes, so no identity is hashed a second time.
    state.shownFrames_ = base;
}

} // namespace vorlane
