// Placing the bar's item views for a pass.
#include "Vorlane/Render/ItemViewPlacement.h"

#include "Engine/Geometry/HoverGeometry.h"
#include "Engine/Layout/BarMainAxis.h"
#include "Engine/Layout/FlexArrangement.h"
#include "Hosting/Interaction/DropRepositionMapping.h"
#include "Hosting/Interaction/ExcursionExclusion.h"
#include "Hosting/Interaction/PassMotionTiming.h"
#include "Hosting/Interaction/PerMonitorSurfaceManager.h"
#include "Hosting/Interaction/PixelSnapCompensation.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Lifetime/SameObject.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Transaction.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/ItemLookSettings.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "Vorlane/Render/SectionBoundaryMarks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_set>

namespace vorlane {

namespace {

// The hover lift glides to its new offset over this long, whatever the pass's duration.
constexpr double hoverLiftGlideDuration = 0.18;
// Rounding two origins to whole points moves the length between them by at most this much.
constexpr double twoRoundingsReach = 1.0;

// A single one of these three marks is enough. passMotionDuration uses the test to skip ordinary
// items, so a size change in one of them does not lengthen the pass.
bool isContainerView(const BoxItemView& view) {
    return view.grantedContainerBox || view.foldHostFootprint || view.declaredContainerFootprint;
}

// The run cut to the entries at `keeping` (ascending indices below the run's count); each kept
// item but the last keeps the pair gap that followed it.
ItemViewPlacement::Run keepingIndices(const ItemViewPlacement::Run& run,
                                      const std::vector<std::int64_t>& keeping) {
    // The indices are used unchecked. Both callers collect them by counting up to runCount(run),
    // which keeps them below the length of all three lists and in ascending order.
    ItemViewPlacement::Run kept;
    for (const std::int64_t index : keeping) {
        const auto i = static_cast<std::size_t>(index);
        kept.mains.push_back(run.mains[i]);
        kept.views.push_back(run.views[i]);
        kept.sizes.push_back(run.sizes[i]);
    }
    // The gaps are picked by the indices of the uncut run, so run.pairGaps has to be the original
    // list here, not one already shortened along with the items.
    kept.pairGaps = ExcursionExclusion::pairGaps(keeping, run.pairGaps);
    return kept;
}

// The shortest of the three lists bounds the index, so an entry missing its view or size is
// dropped instead of being read past the end. The pair gaps are left out on purpose: they hold one
// entry fewer than the items, and overlaps copes with a gap that is absent.
std::size_t runCount(const ItemViewPlacement::Run& run) {
    return std::min({run.mains.size(), run.views.size(), run.sizes.size()});
}

} // namespace

double ItemViewPlacement::trailingMainLength(MainAlign justify, double arrangedLength,
                                             double firstStart, double lastStart,
                                             double arrangementLength) {
    double length = arrangedLength;
    if (justify == MainAlign::center || justify == MainAlign::space) {
        // The correction counts only when it is within 1 point of the arranged length. With an
        // arranged length of 40, a corrected 40.6 is taken, while a corrected 43 is dropped and 40
        // stays.
        const double corrected =
            PixelSnapCompensation::correctedTrailingWidth(firstStart, lastStart, arrangementLength);
        // Also false for NaN: the arranged length stays.
        if (std::abs(corrected - arrangedLength) <= twoRoundingsReach) {
            length = corrected;
        }
    }
    // Written as "greater than 0" so that NaN fails the test as well: a NaN arranged length comes
    // out as 0, just as a negative one does.
    return length > 0 ? length : 0.0;
}

// With gaps {4, -6} and three items, item 1 gets {0, 6}: the gap of 4 before it is open space and
// the -6 after it is a 6 point overlap. Item 2 gets {6, 0}, as the last item has no trailing
// neighbour.
std::pair<double, double> ItemViewPlacement::overlaps(const std::vector<double>& pairGaps,
                                                      std::size_t index, std::size_t count) {
    const auto overlapAt = [&pairGaps](std::size_t gap) {
        // The bounds test comes first because the list may be shorter than the items need; a
        // missing gap then reads as no overlap.
        return gap < pairGaps.size() && pairGaps[gap] <= 0 ? -pairGaps[gap] : 0.0;
    };
    const double leading = index > 0 ? overlapAt(index - 1) : 0.0;
    const double trailing = index + 1 < count ? overlapAt(index) : 0.0;
    return {leading, trailing};
}

// Works in three steps: it describes the run as a flex box whose children have fixed extents, lets
// arrange find the positions along the bar, then has barFrames turn them into container frames.
// The last frame is rebuilt afterwards with its corrected length.
std::vector<platform::Rect> ItemViewPlacement::placedFrames(const Arrangement& arrangement) {
    const std::size_t count = std::min(arrangement.mains.size(), arrangement.sizes.size());
    const bool vertical = arrangement.vertical;
    std::vector<platform::Size> extents;
    extents.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double main = arrangement.mains[i];
        const platform::Size drawn = arrangement.sizes[i];
        // The length along the bar comes from mains and the length across it from the drawn size.
        // In a vertical bar, a main of 48 with a drawn size of 60 by 40 gives an extent of 60 by
        // 48; the drawn 40 is not used.
        extents.push_back(vertical ? platform::Size{drawn.width, main}
                                   : platform::Size{main, drawn.height});
    }
    FlexBox bar;
    bar.direction = vertical ? Axis::column : Axis::row;
    bar.gap = arrangement.walkGap;
    bar.padding.leadingMain = arrangement.endPad;
    bar.padding.trailingMain = arrangement.endPad;
    bar.padding.leadingCross = 0;
    bar.padding.trailingCross = 0;
    // The cross positions that arrange works out are not read afterwards. barFrames centres the
    // items itself from the thickness, so this setting and the zero cross padding do not decide
    // where an item ends up across the bar.
    bar.align = CrossAlign::center;
    bar.justify = arrangement.justify;
    // The children only carry the extents handed to the arrangement; their leaves are never
    // measured.
    bar.children.assign(count, FlexChild{0, FlexContent::leaf(Leaf::label(""))});
    const FlexArrangement arranged =
        arrange(bar, arrangement.length, extents, arrangement.pairGaps);

    // arrange may hand back fewer frames than there are items. This smaller number also picks the
    // last arranged frame below, so that frame and frames.back() belong to the same item.
    const std::size_t placed = std::min(count, arranged.frames.size());
    std::vector<platform::Rect> frames =
        barFrames(arranged, extents, placed, arrangement.thickness, arrangement.length, vertical);
    // A non-empty result means placed is at least 1, which makes front() and the index placed - 1
    // valid below.
    if (!frames.empty()) {
        // Along the arrangement, which counts from the bar's start on every edge.
        const auto mainStartOf = [vertical](const platform::Rect& r) {
            return vertical ? r.minY() : r.minX();
        };
        const platform::Rect& first = arranged.frames.front();
        const platform::Rect& arrangedLast = arranged.frames[placed - 1];
        platform::Rect& last = frames.back();
        // Starts and length are taken from the arranged frames, not from the converted ones: the
        // correction compares them with arrangement.length, and both must count from the same end
        // of the bar.
        const double length = trailingMainLength(
            arrangement.justify, vertical ? arrangedLast.height() : arrangedLast.width(),
            mainStartOf(first), mainStartOf(arrangedLast), arrangement.length);
        // The cross offset and cross length are read back from the frame barFrames already made,
        // so the rebuild changes just the length along the bar.
        last = BarMainAxis(vertical).placed(arrangement.length, mainStartOf(arrangedLast), length,
                                            vertical ? last.minX() : last.minY(),
                                            vertical ? last.width() : last.height());
    }
    return frames;
}

std::vector<platform::Rect> ItemViewPlacement::barFrames(const FlexArrangement& arranged,
                                                         const std::vector<platform::Size>& extents,
                                                         std::size_t count, double thickness,
                                                         double length, bool vertical) {
    const BarMainAxis axis(vertical);
    std::vector<platform::Rect> frames;
    frames.reserve(count);
    // Stops at the shortest of the three bounds, so the result can hold fewer than count frames;
    // callers go by the size of the returned list.
    for (std::size_t i = 0; i < count && i < arranged.frames.size() && i < extents.size(); ++i) {
        // The arrangement counts from the top of a column, as from the left of a row.
        const platform::Rect& frame = arranged.frames[i];
        const double mainStart = vertical ? frame.minY() : frame.minX();
        const double mainLength = vertical ? frame.height() : frame.width();
        const double cross = vertical ? extents[i].width : extents[i].height;
        // With a thickness of 60, an item 40 across gets an offset of 10. One 80 across would get
        // -10, so it is held at 0 and keeps its full 80, overhanging on one side instead of both.
        const double crossOffset = std::max((thickness - cross) * 0.5, 0.0);
        frames.push_back(axis.placed(length, mainStart, mainLength, crossOffset, cross));
    }
    return frames;
}

double ItemViewPlacement::passMotionDuration(RenderCoordinator& coordinator,
                                             const std::optional<SettledLayout>& layout) {
    platform::assertMainThread("RenderCoordinator.passMotionDuration");
    // The bar's first items have nowhere they were shown from: the panel takes its frame and the
    // items their places at once, so the first picture is the whole bar, not a panel that grows
    // into it over the motion.
    if (coordinator.placement().shownFrames().empty()) {
        platform::debugLog("PASSMOTION:durationMs=0>first");
        return 0;
    }
    // Stays empty without a chrome coordinator. The overload below then treats the span as
    // unchanged, and the containers alone decide the duration.
    std::optional<std::pair<double, double>> span;
    if (const auto& chrome = coordinator.dependencies().chromeCoordinator) {
        span = chrome->spanTransition();
    }
    return passMotionDuration(coordinator.placement().shownFrames(), layout, span);
}

double ItemViewPlacement::passMotionDuration(const FramesByIdentity& previous,
                                             const std::optional<SettledLayout>& layout,
                                             const std::optional<std::pair<double, double>>& span) {
    bool containerChanged = false;
    if (layout) {
        const std::size_t count =
            std::min(layout->placementViews.size(), layout->placementSizes.size());
        // One changed container is enough to settle the question, so the walk ends at the first.
        for (std::size_t i = 0; i < count && !containerChanged; ++i) {
            const BoxItemView& view = *layout->placementViews[i];
            if (!isContainerView(view)) {
                continue;
            }
            const auto found = previous.find(view.identity());
            // A container that was not shown before has no earlier extent to compare with and does
            // not count as changed. A bar that merely gains a container therefore keeps the
            // shorter duration, unless its span changes too.
            if (found != previous.end()) {
                containerChanged =
                    PassMotionTiming::extentChanged(found->second.size, layout->placementSizes[i]);
            }
        }
    }
    const bool spanChanged = span && PassMotionTiming::spanChanged(span->first, span->second);
    // The planted fault replaces just the duration. Both change flags are still worked out and
    // logged, so the debug line shows what the pass would have been timed by.
    const double duration = platform::plantedFault(passTimingFixedFault)
                                ? PassMotionTiming::motionDuration
                                : PassMotionTiming::passDuration(containerChanged, spanChanged);
    if (platform::debugLogEnabled()) {
        // Rounded, not cut, because seconds times 1000 need not come out whole in floating point;
        // 0.28 is logged as 280.
        platform::debugLog("PASSMOTION:durationMs=" + std::to_string(std::lround(duration * 1000)) +
                           ">container=" + (containerChanged ? "changed" : "same") +
                           ">span=" + (spanChanged ? "changed" : "same"));
    }
    return duration;
}

HoverField ItemViewPlacement::hoverRisePeakLift(const RenderCoordinator& coordinator) {
    // Planted: the rise stays on whatever hover effect the settings name.
    if (ItemLookSettings::hoverEffect(coordinator) != HoverEffect::rise &&
        !platform::plantedFault("hover-rise-ignores-effect")) {
        return HoverField::identity();
    }
    using Chrome = BundledChromeStrategyExtension;
    // The item size sets both the height of the lift and its reach: at 48 points the reach is 96.
    // A negative size gives a reach of 0.
    const double itemSize = coordinator.currentChrome().itemSize;
    const auto magnitude =
        ItemLookSettings::stored(coordinator, ItemLookSettings::chromeOwner(),
                                 std::string(Chrome::hoverRiseMagnitudeConfigKey));
    return HoverField::lift(HoverLiftCurve{Chrome::hoverRisePeakLift(magnitude, itemSize),
                                           2 * std::max(itemSize, 0.0)});
}

namespace {

// The planted fault that stacks the raised item first, under every neighbour, instead of last.
constexpr std::string_view raisedRestackedFirstFault = "overlap-raised-restacked-first";

} // namespace

void ItemViewPlacement::restackItemViews(const std::optional<ItemIdentity>& identity,
                                         const std::vector<std::shared_ptr<BoxItemView>>& views,
                                         platform::View& container) {
    if (views.empty()) {
        return;
    }
    // Index 0 stands for the first view and remains the anchor when no identity is given or none
    // of the views carries it.
    std::int64_t anchor = 0;
    if (identity) {
        const auto found = std::find_if(views.begin(), views.end(), [&](const auto& view) {
            return view->identity() == *identity;
        });
        if (found != views.end()) {
            anchor = found - views.begin();
        }
    }
    std::vector<std::int64_t> order =
        OverlapZOrder::order(static_cast<std::int64_t>(views.size()), anchor);
    // Moves the anchor to the front and leaves the rest in order: with anchor 2, {4, 0, 3, 1, 2}
    // becomes {2, 4, 0, 3, 1}.
    if (identity && platform::plantedFault(raisedRestackedFirstFault)) {
        std::stable_partition(order.begin(), order.end(),
                              [anchor](std::int64_t index) { return index == anchor; });
    }
    // Views already on top in this order stay as they are: adding each again would move every
    // other view and layer of the container once per view.
    const auto& subviews = container.subviews();
    const auto& sublayers = container.layer()->sublayers();
    // Views and layers are checked separately, since their lists can differ in order. The size
    // tests must come first: the indices below subtract order.size() from unsigned sizes, which
    // would wrap around on a shorter list. With 7 subviews and 5 views, the comparison covers
    // subviews 2 to 6.
    bool stacked = subviews.size() >= order.size() && sublayers.size() >= order.size();
    for (std::size_t k = 0; stacked && k < order.size(); ++k) {
        const auto& view = views[static_cast<std::size_t>(order[k])];
        stacked = subviews[subviews.size() - order.size() + k] == view &&
                  sublayers[sublayers.size() - order.size() + k] == view->layer();
    }
    if (stacked) {
        return;
    }
    // The order runs from bottom to top, so the last view added ends up above the others. Siblings
    // that are not in the list sink below the whole group.
    for (const std::int64_t index : order) {
        container.addSubview(views[static_cast<std::size_t>(index)]);
    }
}

ItemViewPlacement::Run ItemViewPlacement::excludingExcursion(const RenderCoordinator& coordinator,
                                                             Run run) {
    const auto& drag = *coordinator.dependencies().inputRouter;
    if (!drag.isOnExcursion()) {
        return run;
    }
    const auto summary = drag.dragRenderSummary();
    if (!summary || !summary->hiddenIdentity) {
        return run;
    }
    const ItemIdentity& withheld = *summary->hiddenIdentity;
    // The first folded index is the host's. Its view also carries the folded items, so withholding
    // it would take them off the bar along with the dragged one. The index is range-checked
    // because it points into the coordinator's views, not into this run.
    if (!coordinator.sizingOutcome().foldedGridIndices().empty()) {
        const std::int64_t host = coordinator.sizingOutcome().foldedGridIndices().front();
        if (host >= 0 && host < static_cast<std::int64_t>(coordinator.itemViews().size()) &&
            coordinator.itemViews()[static_cast<std::size_t>(host)]->identity() == withheld) {
            return run;
        }
    }
    const std::size_t count = runCount(run);
    std::vector<DropRepositionMapping::RenderedItem> rendered;
    rendered.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        rendered.push_back({run.views[i]->identity(), run.views[i]->section(), 0, 0});
    }
    const auto remaining = ExcursionExclusion::excluding(withheld, rendered);
    // The exclusion returns items without their places in the run, so the survivors are matched
    // back by identity. Walking the run again yields ascending indices, which keepingIndices
    // relies on.
    std::unordered_set<ItemIdentity> surviving;
    for (const auto& item : remaining) {
        surviving.insert(item.identity);
    }
    std::vector<std::int64_t> keeping;
    for (std::size_t i = 0; i < count; ++i) {
        if (surviving.contains(run.views[i]->identity())) {
            keeping.push_back(static_cast<std::int64_t>(i));
        }
    }
    return keepingIndices(run, keeping);
}

ItemViewPlacement::Run ItemViewPlacement::excludingFolded(const RenderCoordinator& coordinator,
                                                          Run run) {
    const auto& folded = coordinator.sizingOutcome().foldedGridIndices();
    std::unordered_set<const BoxItemView*> inside;
    // Starts after the host, and a later index equal to the host's is passed over, so the host
    // itself stays in the run. With folded indices {2, 3, 5}, views 3 and 5 leave and view 2
    // remains.
    for (std::size_t k = 1; k < folded.size(); ++k) {
        const std::int64_t index = folded[k];
        if (index >= 0 && index < static_cast<std::int64_t>(coordinator.itemViews().size()) &&
            index != folded.front()) {
            inside.insert(coordinator.itemViews()[static_cast<std::size_t>(index)].get());
        }
    }
    if (inside.empty()) {
        return run;
    }
    const std::size_t count = runCount(run);
    std::vector<std::int64_t> keeping;
    for (std::size_t i = 0; i < count; ++i) {
        // Compares view objects, not positions: the folded indices count the coordinator's views,
        // while i counts a run that may already have lost its dragged item.
        if (!inside.contains(run.views[i].get())) {
            keeping.push_back(static_cast<std::int64_t>(i));
        }
    }
    if (keeping.size() == count) {
        return run;
    }
    return keepingIndices(run, keeping);
}

void ItemViewPlacement::showOnly(const std::vector<std::shared_ptr<BoxItemView>>& views,
                                 const std::vector<std::shared_ptr<BoxItemView>>& placed,
                                 std::size_t count, platform::View& container) {
    count = std::min(count, placed.size());
    const auto show = [](BoxItemView& view, bool shown) {
        // True when the view is hidden but should show, or shows but should be hidden; otherwise
        // nothing is set.
        if (view.isHidden() == shown) {
            view.setHidden(!shown);
        }
    };
    // The placed views stand in the views' order, so one walk tells them apart; a list in
    // another order falls back to a lookup.
    std::size_t next = 0;
    // A trial walk that changes nothing. For views A B C D, placed A C matches fully and next
    // reaches 2. Placed C A stops at 1, because A lies before C, and the lookup below takes over.
    for (const auto& view : views) {
        if (next < count && placed[next] == view) {
            ++next;
        }
    }
    // With a count of 0 this holds at once and the second walk hides every view, which is what
    // placeItemViews relies on for an empty layout.
    if (next == count) {
        next = 0;
        for (const auto& view : views) {
            const bool shown = next < count && placed[next] == view;
            next += shown ? 1 : 0;
            show(*view, shown);
        }
    } else {
        const std::unordered_set<const BoxItemView*> shown = [&] {
            std::unordered_set<const BoxItemView*> set;
            for (std::size_t i = 0; i < count; ++i) {
                set.insert(placed[i].get());
            }
            return set;
        }();
        for (const auto& view : views) {
            show(*view, shown.contains(view.get()));
        }
    }
    container.setNeedsDisplay();
}

void ItemViewPlacement::placeItemViews(RenderCoordinator& coordinator,
                                       const std::optional<SettledLayout>& layout,
                                       platform::View& container, double duration,
                                       const ItemMotion::MemberMotion& members) {
    platform::assertMainThread("RenderCoordinator.placeItemViews");
    auto& state = PlacementState::of(coordinator);
    const auto forgetPlacedTable = [](PlacementState& placement) {
        placement.basePlacedFrames_.clear();
        placement.placedTableViews_.clear();
        placement.placedTableEntries_ = 0;
    };
    // The placed table holds each placed view's frame. Written into the entries it has when the
    // same views are placed as when it was made and it still has their entries alone (another
    // stage may have written it since); made anew otherwise.
    const auto writePlacedTable = [](PlacementState& placement,
                                     const std::vector<std::shared_ptr<BoxItemView>>& placedViews,
                                     const std::vector<platform::Rect>& frames) {
        auto& table = placement.basePlacedFrames_;
        const std::size_t count = std::min(placedViews.size(), frames.size());
        const std::span<const std::shared_ptr<BoxItemView>> shown(placedViews.data(), count);
        // The entry count is compared as well as the views, since the same views say nothing about
        // entries that were added to or removed from the table in between.
        if (platform::sameObjects(placement.placedTableViews_, shown) &&
            table.size() == placement.placedTableEntries_) {
            std::size_t i = 0;
            for (; i < count; ++i) {
                const auto entry = table.find(placedViews[i]->identity());
                // An identity without an entry ends the in-place update. Frames already
                // overwritten do no harm, because the table is then cleared and filled from the
                // start.
                if (entry == table.end()) {
                    break;
                }
                entry->second = frames[i];
            }
            if (i == count) {
                return;
            }
        }
        table.clear();
        table.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            table.insert_or_assign(placedViews[i]->identity(), frames[i]);
        }
        placement.placedTableViews_.assign(shown.begin(), shown.end());
        // Takes the size of the table, not count: two views with the same identity share one
        // entry, and comparing with count would then force a rebuild on each pass.
        placement.placedTableEntries_ = table.size();
    };
    // Without a layout the item views and their motion are left alone; only the table and the
    // marks are emptied. A layout without views, handled further down, hides the views and still
    // runs the motion step.
    if (!layout) {
        forgetPlacedTable(state);
        SectionBoundaryMarks::place(coordinator, {}, {}, container, 0);
        return;
    }
    const ChromeConfig chrome = coordinator.currentChrome();
    double length = coordinator.dependencies().stages->mainAxisAvailability(coordinator);
    if (chrome.sizing == ChromeSizing::contentHugging) {
        // A hugging bar takes its content's length but not more than is available: with 800
        // available, content of 520 gives 520 and content of 900 gives 800.
        length = std::min(length, layout->contentExtent);
    }
    const double thickness = coordinator.barThickness();
    if (layout->placementViews.empty()) {
        forgetPlacedTable(state);
        showOnly(coordinator.itemViews(), {}, 0, container);
        SectionBoundaryMarks::place(coordinator, {}, {}, container, thickness);
        ItemMotion::applyItemMotion(coordinator, {}, duration, thickness, members);
        return;
    }

    // The run is a copy, so the two exclusions can shorten it while the layout, which is const
    // here, keeps its full lists.
    Run run{layout->placementMains, layout->placementViews, layout->placementSizes,
            layout->walkPairGaps};
    run = excludingFolded(coordinator, excludingExcursion(coordinator, std::move(run)));
    const std::size_t count = runCount(run);
    const bool vertical = coordinator.isVertical();
    Arrangement arrangement;
    // Both lists are cut to the same count, so position i means the same item in mains, sizes and
    // run.views.
    arrangement.mains.assign(run.mains.begin(), run.mains.begin() + std::ptrdiff_t(count));
    arrangement.sizes.assign(run.sizes.begin(), run.sizes.begin() + std::ptrdiff_t(count));
    arrangement.walkGap = layout->walkGap;
    arrangement.pairGaps = run.pairGaps;
    arrangement.endPad = chrome.endPad;
    arrangement.justify = ItemLookSettings::justify(coordinator);
    arrangement.length = length;
    arrangement.thickness = thickness;
    arrangement.vertical = vertical;
    const std::vector<platform::Rect> placed = placedFrames(arrangement);
    // From here on n is the bound, not count, as the arrangement may have placed fewer items.
    // views is cut to n so that it runs parallel to placed.
    const std::size_t n = placed.size();
    std::vector<std::shared_ptr<BoxItemView>> views(run.views.begin(),
                                                    run.views.begin() + std::ptrdiff_t(n));
    showOnly(coordinator.itemViews(), views, n, container);

    // Reserves: the part of each view its neighbours do not overlap, where its wash may show.
    for (std::size_t i = 0; i < n; ++i) {
        BoxItemView& view = *views[i];
        // Passing n makes the last placed view count as having no trailing neighbour, even if the
        // run went on beyond it.
        const auto [leading, trailing] = overlaps(run.pairGaps, i, n);
        auto reserve = coordinator.mainAxisInsetRect(leading, trailing, placed[i].size);
        // An unchanged reserve on an unchanged frame lays the fills out as they already are.
        if (reserve == view.washReserveFrame && view.frame() == placed[i]) {
            continue;
        }
        view.washReserveFrame = std::move(reserve);
        platform::Transaction::withoutActions([&view] { view.layoutFillLayers(); });
    }
    // The marks stand where the items will: a drag's gap moves the items after it, and the marks
    // between them with them.
    std::vector<platform::Rect> marked;
    marked.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The drag shift goes into a separate list. placed stays unshifted, because the reserves,
        // the lift offsets and the placed table are all based on it.
        marked.push_back(ItemMotion::shiftedByDrag(coordinator, views[i]->identity(), placed[i]));
    }
    SectionBoundaryMarks::place(coordinator, views, marked, container, thickness);

    // Stacking: only while views overlap or rise under the pointer.
    const HoverField lift = hoverRisePeakLift(coordinator);
    // When neither condition holds, the views keep their present stacking and the raised identity
    // stays stored, even if its item is gone.
    if (coordinator.sizingOutcome().barOverlapActive() ||
        (state.hoverFieldCursor_ && !lift.isIdentity())) {
        if (state.raisedOverlapIdentity_ &&
            std::none_of(views.begin(), views.end(), [&](const auto& view) {
                return view->identity() == *state.raisedOverlapIdentity_;
            })) {
            // Clears the stored identity, not just this pass's use of it. An item that leaves the
            // bar and returns is not raised again until setRaisedOverlapIdentity names it anew.
            state.raisedOverlapIdentity_.reset();
        }
        restackItemViews(state.raisedOverlapIdentity_, views, container);
    }

    const DockEdge edge = coordinator.edge();
    // Read by position in the loop below, so there has to be one offset for each placed frame.
    // They are computed from the settled frames, not from where a view happens to be in
    // mid-motion.
    const std::vector<double> offsets =
        BarGeometry::hoverLiftOffsets(placed, state.hoverFieldCursor_, lift, edge);
    // The motion's targets are the placed frames themselves, but for the planted fault's.
    FramesByIdentity liftedTargets;
    const bool liftMovesFrame = platform::plantedFault("hover-lift-moves-frame");
    // Must come before applyItemMotion, which is handed this table as its targets; otherwise the
    // views would head for the previous pass's frames.
    writePlacedTable(state, views, placed);
    for (std::size_t i = 0; i < n; ++i) {
        const std::shared_ptr<BoxItemView>& view = views[i];
        view->setAutoresizingMask(platform::kViewNotSizable);
        // Planted: the lift moves the item's frame across the bar instead of its content.
        if (liftMovesFrame) {
            const bool vertical = edge.orientation == Orientation::vertical;
            liftedTargets.insert_or_assign(
                view->identity(),
                placed[i].offsetBy(vertical ? offsets[i] : 0, vertical ? 0 : offsets[i]));
            // Skips the content lift below, so under this fault the offset shows up in the frame
            // alone and is not applied twice.
            continue;
        }
        view->hoverLiftOrientation = edge.orientation;
        // An offset that has not changed starts no new animation, so repeated passes under a
        // resting pointer do not restart the glide.
        if (offsets[i] != view->hoverLiftOffset) {
            view->hoverLiftOffset = offsets[i];
            // Planted: the lift jumps to its place instead of gliding there.
            const double glide =
                platform::plantedFault("glide-duration-zero") ? 0.0 : hoverLiftGlideDuration;
            platform::Transaction::animateViews(platform::seconds(glide),
                                                platform::TimingFunction::easeOut(),
                                                [&view] { view->applyPlacedHoverLift(); });
        }
    }
    // Comes last, once visibility, reserves, marks and stacking are settled for the same set of
    // views.
    ItemMotion::applyItemMotion(coordinator,
                                liftMovesFrame ? liftedTargets : state.basePlacedFrames_, duration,
                                thickness, members);
}

// Only stores the pointer position. The lift follows at the next placeItemViews, so a caller that
// wants it to show has to bring about a pass.
void ItemViewPlacement::setHoverFieldCursor(RenderCoordinator& coordinator,
                                            std::optional<platform::Point> cursor) {
    PlacementState::of(coordinator).hoverFieldCursor_ = cursor;
}

void ItemViewPlacement::setRaisedOverlapIdentity(RenderCoordinator& coordinator,
                                                 std::optional<ItemIdentity> identity) {
    // Takes effect at the next restack in placeItemViews; an empty identity makes the first view
    // the anchor again.
    PlacementState::of(coordinator).raisedOverlapIdentity_ = std::move(identity);
}

} // namespace vorlane
