// What the stages of a render keep from one pass to the next, one record per stage. Each record's
// fields are written only by the stage that computes them (its friends below); every other part
// of the program reads them through the const accessors, so a value has exactly one writer.
#pragma once

#include "Engine/Geometry/HoverStyles.h"
#include "Engine/Layout/Axis.h"
#include "Engine/Layout/ThicknessMaxCache.h"
#include "Engine/Rendering/BadgeDraw.h"
#include "Engine/Rendering/BadgeLookPolicy.h"
#include "Engine/Rendering/ResolvedRenderDirtyGate.h"
#include "Engine/Resolution/ResolvedSlot.h"
#include "Engine/Resolution/SourceItem.h"
#include "Hosting/Focus/FrameMotionPolicy.h"
#include "Hosting/Settings/SectionBoundaryRenderer.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/View.h"
#include "Vorlane/Render/LoweredItemCache.h"
#include "Vorlane/Render/RenderRecords.h"
#include "Vorlane/Render/SettleTrace.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vorlane {

class BoxItemView;
class RenderCoordinator;

// What measured extents depend on; a change empties every item's extent tracker.
struct ItemMeasureContext {
    std::string fontName;
    double pointSize = 0;
    double backingScale = 0;
    Axis axis = Axis::row;
    double itemSize = 0;

    bool operator==(const ItemMeasureContext&) const = default;
};

// What every item view is built with; a change rebuilds every view.
struct ItemViewConstructionKey {
    double cornerRoundness = 0;
    double imageSlot = 0;
    HoverEffect hoverEffect = HoverEffect::standard;
    bool groupedActive = false;
    BadgeLookPolicy badgeLookPolicy;
    BadgeDraw::BadgeSize badgeSize = BadgeDraw::BadgeSize::medium;
    BadgeColorPolicy badgeColorPolicy;

    bool operator==(const ItemViewConstructionKey&) const = default;
};

using FramesByIdentity = std::unordered_map<ItemIdentity, platform::Rect>;

// The item tree refresh's expansions: the members of expanded groups and the windows of the items
// that stand for several windows, both by item id.
class ItemExpansions final {
public:
    using ByItemID = std::map<std::string, std::vector<SourceItem>>;

    const ByItemID& groups() const { return groups_; }
    const ByItemID& windowSets() const { return windowSets_; }

    // Everything the steps that carry, adopt, keep and densify the user's overrides read, as the
    // latest refresh in which they wrote nothing read it: the two override stores' write stamps,
    // the slots, every resolved item (in the order of the refresh's table of them) and every item
    // drawn before (in bar order), each with what the steps read of it and the source it came
    // from. Steps that read all of it again write nothing again and hand the slots back as they
    // are, so a refresh that finds it unchanged leaves them out.
    struct OverrideStepsReading {
        struct Item {
            std::string id;
            ItemIdentity identity;
            std::string section;
            TextSet traits;
            std::optional<std::string> source;
        };
        std::uint64_t placementStamp = 0;
        std::uint64_t renderStamp = 0;
        // The resolution's source generations the sources of `items` and of `previous` were
        // read at: while it still stands there, those sources need not be asked again.
        std::uint64_t sourceGeneration = 0;
        std::uint64_t previousSourceGeneration = 0;
        std::vector<ResolvedSlot> slots;
        std::vector<Item> items;
        std::vector<Item> previous;
    };
    const std::shared_ptr<const OverrideStepsReading>& quietOverrideSteps() const {
        return quietOverrideSteps_;
    }

private:
    friend class ItemTreeRefresh;
    static ItemExpansions& of(RenderCoordinator& coordinator);

    ByItemID groups_;
    ByItemID windowSets_;
    // Shared, so a refresh keeps the reading it compared with while a newer one replaces it.
    std::shared_ptr<const OverrideStepsReading> quietOverrideSteps_;
};

// The render pass's item views and what decides whether they are built again: one view per drawn
// item with the item it shows, the dirty gate, the signified fingerprint, the construction key,
// the measure context and the extent trackers kept under it, and the container the views stand in.
class ItemViewSet final {
public:
    // An item's sizes at shrunk icon sides, kept from pass to pass while nothing they depend on
    // changes: the resting box they were shrunk from (its leaves, texts and images) and the
    // context its leaves were measured in. One entry per label mode (kept, dropped).
    struct ShrunkSizes {
        FlexBox restingBox;
        LeafMeasuringContext context;
        std::vector<std::pair<double, platform::Size>> bySide;
        // The resting box's own size, once measured.
        std::optional<platform::Size> atRest;
    };
    const std::vector<std::shared_ptr<BoxItemView>>& views() const { return views_; }
    // The items the views show, index for index.
    const std::vector<SourceItem>& sourceItems() const { return sourceItems_; }
    const ResolvedRenderDirtyGate& dirtyGate() const { return dirtyGate_; }
    const std::vector<std::string>& signifiedFingerprint() const { return signifiedFingerprint_; }
    const std::unordered_map<ItemIdentity, DirtySubtreeTracker>& extentTrackers() const {
        return extentTrackers_;
    }
    const std::optional<ItemMeasureContext>& measureContext() const { return measureContext_; }
    std::shared_ptr<platform::View> contentContainer() const { return contentContainer_.lock(); }
    // While a dirty pass sizes and places its views: the box each view was lowered to at the
    // start of the pass, index for index, so the sizing need not lower the items again. Empty
    // outside that part of a pass.
    const std::vector<const ResolvedBox*>& passBoxes() const { return passBoxes_; }
    // The items' boxes kept from the last pass.
    const LoweredItemCache& loweredItems() const { return loweredItems_; }
    // The boxes the last dirty pass drew, in bar order: each view's pass box is one of them, and
    // holding one keeps its address from naming another box.
    const std::vector<LoweredItemCache::Box>& drawnBoxes() const { return drawnBoxes_; }
    // Where among the drawn boxes `box` stands, looked for from `from` on and then from the
    // start: the views stand in the drawn boxes' order, some skipped, so a view's box is at its
    // own index or after it. None when the pass drew no such box (a box lowered outside a pass).
    std::optional<std::size_t> drawnBoxIndex(const ResolvedBox* box, std::size_t from) const;
    // Moves on whenever what was measured of the items must be measured again: the render gate
    // forgotten, the measuring context changed. Sizes kept between passes are kept for one
    // value of it.
    std::uint64_t measuresEpoch() const { return measuresEpoch_; }

private:
    friend class RenderPass;
    friend class RenderCoordinator;
    static ItemViewSet& of(RenderCoordinator& coordinator);

    std::vector<std::shared_ptr<BoxItemView>> views_;
    std::vector<SourceItem> sourceItems_;
    ResolvedRenderDirtyGate dirtyGate_;
    std::vector<std::string> signifiedFingerprint_;
    std::optional<ItemViewConstructionKey> constructionKey_;
    std::unordered_map<ItemIdentity, DirtySubtreeTracker> extentTrackers_;
    // The entry for the item and label mode, started afresh unless it was kept for this very
    // resting box in this context.
    ShrunkSizes& keptSizes(const ItemIdentity& identity, bool labelsDropped,
                           const FlexBox& restingBox, const LeafMeasuringContext& context);
    std::unordered_map<ItemIdentity, std::array<std::optional<ShrunkSizes>, 2>> shrunkSizes_;
    std::optional<ItemMeasureContext> measureContext_;
    std::weak_ptr<platform::View> contentContainer_;
    std::vector<const ResolvedBox*> passBoxes_;
    LoweredItemCache loweredItems_;
    // The boxes the last pass drew and their items' identities, in bar order: the pass's own
    // half of what tells it nothing changed (the dirty gate holds the rest).
    std::vector<LoweredItemCache::Box> drawnBoxes_;
    std::vector<ItemIdentity> drawnIdentities_;
    // Host images arrived since the views were built: a view showing the same box may still
    // show a stand-in, so the next dirty pass gives every reused view its box again.
    bool hostImagesArrived_ = false;
    std::uint64_t measuresEpoch_ = 0;
    // What a dirty pass builds in, kept for the room it has, so a pass allocates nothing per
    // item: the views of the pass, the boxes of its kept items, and one mark per view of the last
    // pass (whether the pass may take it, and whether it did).
    std::vector<std::shared_ptr<BoxItemView>> nextViews_;
    std::vector<const ResolvedBox*> nextPassBoxes_;
    std::vector<char> viewMarks_;
    // The reading order the content view was last given, and that view: a pass whose views
    // stand in the same order tells the assistive tools nothing new.
    std::vector<std::shared_ptr<platform::View>> accessibilityChildren_;
    std::weak_ptr<platform::View> accessibilityContent_;
};

// The group member plans: declared by the pass, granted by the sizing, hosted by a fold; and the
// member frames each container showed last.
class MemberPlans final {
public:
    using ByIdentity = std::unordered_map<ItemIdentity, GroupMemberPlan>;

    const ByIdentity& declared() const { return declared_; }
    const ByIdentity& foldHost() const { return foldHost_; }
    const ByIdentity& granted() const { return granted_; }
    const std::unordered_map<ItemIdentity, FramesByIdentity>& shownMemberFrames() const {
        return shownMemberFrames_;
    }
    // The granted plan, else the fold host's, else the declared one.
    std::optional<GroupMemberPlan> plan(const ItemIdentity& identity) const;

private:
    friend class GroupMemberPlanner;
    friend class MemberViews;
    static MemberPlans& of(RenderCoordinator& coordinator);

    ByIdentity declared_;
    ByIdentity foldHost_;
    ByIdentity granted_;
    std::unordered_map<ItemIdentity, FramesByIdentity> shownMemberFrames_;
};

// What the sizing under pressure took from the items: each item's degradation by index, the
// indices folded into the fold host (the host first), whether neighbours overlap, which items
// reserve hover room, and the icon side the items were last drawn at.
class SizingOutcome final {
public:
    const std::map<std::int64_t, ItemDegradation>& degradations() const { return degradations_; }
    const std::vector<std::int64_t>& foldedGridIndices() const { return foldedGridIndices_; }
    bool barOverlapActive() const { return barOverlapActive_; }
    const std::vector<bool>& hoverReserve() const { return hoverReserve_; }
    std::optional<double> settledIconSide() const { return settledIconSide_; }

private:
    friend class ItemSizingStage;
    friend class RestingRenderStages;
    friend class CompactionUnderPressure;
    static SizingOutcome& of(RenderCoordinator& coordinator);

    std::map<std::int64_t, ItemDegradation> degradations_;
    std::vector<std::int64_t> foldedGridIndices_;
    bool barOverlapActive_ = false;
    std::vector<bool> hoverReserve_;
    std::optional<double> settledIconSide_;

    // What the resting sizing learnt of each view's item, index for index, kept while the item
    // keeps the box it was lowered to: that box (held, so its address names no other box while
    // kept), its size at rest, and the view box (by its serial) found to show it at an icon side
    // (none: at rest). A one-item pass measures and compares that item alone.
    struct RestingEntry {
        LoweredItemCache::Box restingBox;
        platform::Size extent;
        std::optional<std::uint64_t> shownSerial;
        std::optional<double> shownSide;
    };
    std::vector<RestingEntry> restingEntries_;
    // The context the kept sizes were measured in; another forgets them all.
    std::optional<LeafMeasuringContext> restingContext_;
    std::uint64_t restingEpoch_ = 0;
};

// The settled layout of the latest pass, with the content extent and gap it settled at (kept for
// an empty bar too, which has no layout).
class SettledState final {
public:
    const std::optional<SettledLayout>& layout() const { return layout_; }
    std::optional<double> contentExtent() const { return contentExtent_; }
    std::optional<double> gap() const { return gap_; }

private:
    friend class SettledLayoutSolver;
    static SettledState& of(RenderCoordinator& coordinator);

    std::optional<SettledLayout> layout_;
    std::optional<double> contentExtent_;
    std::optional<double> gap_;
};

// Item views found by their identities, read in place: the views outlive the lookups (a view's
// identity never changes), and a copy of every identity would cost each item an allocation.
using ViewsByIdentity = std::unordered_map<const ItemIdentity*, BoxItemView*, IdentityInPlaceHash,
                                           IdentityInPlaceEqual>;

// Where the placement put the views: each placed view's frame before any drag offset, the frames
// last shown, and the two inputs it follows besides the layout: the pointer over the bar (for
// the rise) and the item overlapping neighbours stack toward.
class PlacementState final {
public:
    const FramesByIdentity& basePlacedFrames() const { return basePlacedFrames_; }
    const FramesByIdentity& shownFrames() const { return shownFrames_; }
    const std::vector<std::size_t>& restingBaseOrder() const { return restingBaseOrder_; }
    const std::optional<platform::Point>& hoverFieldCursor() const { return hoverFieldCursor_; }
    const std::optional<ItemIdentity>& raisedOverlapIdentity() const {
        return raisedOverlapIdentity_;
    }

private:
    friend class ItemViewPlacement;
    friend class ItemMotion;
    friend class RestingRenderStages;
    friend class SectionBoundaryMarks;
    static PlacementState& of(RenderCoordinator& coordinator);

    FramesByIdentity basePlacedFrames_;
    // The section marks, one per gap between placed items, in the content container's layer.
    std::vector<std::unique_ptr<SectionBoundaryLayer>> sectionBoundaryLayers_;
    FramesByIdentity shownFrames_;
    // The index of the view each entry of the placed table stood for when the resting stages
    // last made it, in the table's own order; empty when a repeated identity left some out.
    std::vector<std::size_t> restingBaseOrder_;
    std::optional<platform::Point> hoverFieldCursor_;
    std::optional<ItemIdentity> raisedOverlapIdentity_;
    // The views the bar's placement last made the placed table from, in order, and how many
    // entries that gave it (fewer than views where an identity repeats): a pass that places the
    // same views writes their frames into the entries they have.
    std::vector<std::weak_ptr<BoxItemView>> placedTableViews_;
    std::size_t placedTableEntries_ = 0;
    // What the motion step keeps between passes for the room it has: its decisions, and the
    // item views by identity with the views they were found among (kept while the bar shows the
    // very same views).
    std::unordered_map<ItemIdentity, FrameMotionPolicy::Motion> motionDecisions_;
    std::vector<std::weak_ptr<BoxItemView>> indexedViews_;
    ViewsByIdentity viewsByIdentity_;
};

// The largest natural cross extent among the item boxes, kept by the thickness.
class ThicknessState final {
public:
    const ThicknessMaxCache& cache() const { return cache_; }

private:
    friend class BarThickness;
    static ThicknessState& of(RenderCoordinator& coordinator);

    // What the bar's thickness was last worked out from, and what it came to: the boxes the
    // views showed (by their serials) with their natural extents, the context their leaves were
    // measured in and the chrome's share.
    struct Answer {
        std::vector<std::pair<std::uint64_t, platform::Size>> extents;
        LeafMeasuringContext context;
        bool vertical = false;
        double gapModifier = 0;
        double crossPad = 0;
        double thickness = 0;
    };

    ThicknessMaxCache cache_;
    // Forgotten whenever the cache is seeded from other extents.
    std::optional<Answer> lastBarThickness_;
};

// What the motion step's settle trace keeps from one pass to the next, so that each line says
// what changed since the one before: the number of the latest settle line and each item view's
// visibility at the latest visibility trace. Written only while settle tracing is on.
class MotionTraceState final {
public:
    std::int64_t settleLines() const { return settleLines_; }
    const std::unordered_map<ItemIdentity, SettleTrace::Visibility>& visibility() const {
        return visibility_;
    }

private:
    friend class ItemMotion;
    static MotionTraceState& of(RenderCoordinator& coordinator);

    std::int64_t settleLines_ = 0;
    std::unordered_map<ItemIdentity, SettleTrace::Visibility> visibility_;
};

} // namespace vorlane
