// The bar's render coordinator: one per bar, the owner of the item views and of every cache that
// must survive from one render to the next. It takes refresh requests (immediate, coalesced, after
// a Space change), resolves the item tree, runs the render pass that builds or reuses one item
// view per item behind a dirty gate, sizes and places them, and answers the bar's thickness. Each
// of those steps is its own class; what a step keeps between passes is its own record (see
// RenderStageStates.h), held here and written by that step alone. This class holds the records
// and the entry points.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Configuration/ChromeRegistry.h"
#include "Engine/Configuration/RenderOverrideStore.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Contributions/BadgeKindUnionRegistry.h"
#include "Engine/Contributions/InputBindingUnionRegistry.h"
#include "Engine/Extensions/Identity.h"
#include "Engine/Geometry/HoverStyles.h"
#include "Engine/Layout/Axis.h"
#include "Engine/Layout/FlexBox.h"
#include "Engine/Layout/ThicknessMaxCache.h"
#include "Engine/Rendering/BadgeDraw.h"
#include "Engine/Rendering/BadgeLookPolicy.h"
#include "Engine/Rendering/ResolvedRenderDirtyGate.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Engine/Resolution/SourceItem.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Sources/Windows/WindowService.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/ItemViews/CountingLeafMeasurer.h"
#include "Vorlane/ItemViews/HostImageProvider.h"
#include "Vorlane/ItemViews/HostLeafMeasurer.h"
#include "Vorlane/Render/BarSurfaceCompositeReader.h"
#include "Vorlane/Render/MotionObserver.h"
#include "Vorlane/Render/RenderPassParts.h"
#include "Vorlane/Render/RenderPassPort.h"
#include "Vorlane/Render/RenderPorts.h"
#include "Vorlane/Render/RenderRecords.h"
#include "Vorlane/Render/RenderStageStates.h"
#include "Vorlane/Render/RenderStages.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane {

class SettleCourier;
enum class RefreshScope;

// Everything the coordinator is handed by the bar controller. The substrate, resolution host,
// measurers, render override store, drag state, stages and executor are required; every
// other collaborator may be absent, and what needs it then does nothing.
struct RenderCoordinatorDependencies {
    std::shared_ptr<BarPanelSubstratePort> substrate;
    std::shared_ptr<ResolutionHost> resolution;
    std::shared_ptr<HostImageProvider> images;
    std::shared_ptr<CountingLeafMeasurer> measure;
    std::shared_ptr<HostLeafMeasurer> leafMeasurer;
    std::shared_ptr<SettingsStore> settings;
    std::shared_ptr<ChromeRegistry> chrome;
    std::shared_ptr<FocusCursorPort> focusRouter;
    // The drag destination overlay, kept above the item views.
    std::shared_ptr<platform::View> dragDestination;
    std::shared_ptr<RenderOverrideStore> renderOverrideStore;
    std::shared_ptr<RenderDragPort> inputRouter;
    std::shared_ptr<ChromeCoordinatorPort> chromeCoordinator;
    std::shared_ptr<TowerPort> towerController;
    std::shared_ptr<BadgeKindUnionRegistry> badgeKinds;
    std::shared_ptr<InputBindingUnionRegistry> inputBindings;
    // Names of running applications for accessibility labels; may be null.
    std::shared_ptr<platform::Workspace> workspace;
    std::shared_ptr<RenderStages> stages;
    // The window list and focus order the active mark follows; may be null (nothing is then
    // frontmost).
    std::shared_ptr<WindowService> windows;
    // Runs the coalescing window and the Space-change refresh.
    platform::Executor* executor = nullptr;
    // Pictures of the screen under the bar, for the legibility of items over a surface that
    // cannot give its own pixels; may be null (the items then read their surface tone).
    std::shared_ptr<platform::ScreenCapture> screenCapture;
    // The program's windows on screen, which must not cover the strip while it is read; may be
    // empty (none then).
    std::function<std::vector<OwnWindow>()> ownWindows;
    // Told what every motion step does; may be null (the steps then tell nobody and gather
    // nothing for it).
    std::shared_ptr<MotionObserver> motionObserver;
    // The program's own application, whose windows are left out of the picture beneath.
    std::string bundleID = std::string(Identity::bundleID);
};

// Main thread only. Made through create(): the coalescing window's tasks hold it weakly.
class RenderCoordinator final : public RenderPassPort,
                                public std::enable_shared_from_this<RenderCoordinator> {
public:
    static std::shared_ptr<RenderCoordinator> create(RenderCoordinatorDependencies dependencies);
    RenderCoordinator(const RenderCoordinator&) = delete;
    RenderCoordinator& operator=(const RenderCoordinator&) = delete;

    // The bar controller, set as its last step of construction; absent until then.
    void setHost(std::weak_ptr<RenderHostPort> host) { host_ = std::move(host); }
    std::shared_ptr<RenderHostPort> host() const { return host_.lock(); }

    // Resolves the item tree and renders it; false when a newer refresh superseded this one.
    platform::Task<bool> refresh() override;
    // A pass that takes the sources' parked work alone (ItemTreeRefresh with its parked work
    // scope).
    platform::Task<bool> refreshParkedWork() override;
    // The first request of a quiet period refreshes at once; the requests of the next 100 ms
    // collapse into one refresh when that window closes. Dropped while a drag is active.
    void refreshCoalesced() override;
    // The resolution host parked work (a signalled source, a changed decoration): it reaches the
    // bar through the same window, as a refresh that closes the host's coalescing window and so
    // polls only the signalled sources. A coalesced full refresh takes parked work with it, and a
    // refresh that finds nothing parked any more draws nothing. During a drag the parked work is
    // still taken and nothing is drawn: the host announces only newly parked work, so work left
    // parked would hide the next change of the same source.
    void refreshPendingWork();
    // false while a drag is active, else what refresh answers.
    platform::Task<bool> refreshIfIdle();
    // Dismisses the tower and starts a refresh that nobody waits for.
    void refreshFromSpaceChange();
    // Dismisses the tower, refreshes unless a drag is active, then flushes the display.
    platform::Task<void> commitSpaceChange();
    void flushDisplayToScreen();
    // Removes every item view and resets the gate, the measure context, the extent trackers and
    // the settled content extent, so the next pass after a restart rebuilds.
    void tearDown();
    // A host image (an application's icon) finished loading: items showing a stand-in get their
    // picture on the next pass, which is asked for now.
    void noteHostImagesChanged();

    // The bar's thickness before any item exists: one default-sized item with the default cross
    // pad on both sides.
    static double defaultThickness();
    // The active chrome strategy's configuration, else the default one.
    ChromeConfig currentChrome() const override;
    BoxItemView::ActiveIndicatorBand activeIndicatorBand() const override;
    // Gives every item view that shows an active indicator the band the settings now describe
    // and lays it out again; views without one are left alone. No pass follows.
    void relayoutActiveIndicators();
    // The granted plan, else the fold host's, else the declared one.
    std::optional<GroupMemberPlan> memberPlan(const ItemIdentity& identity) const override {
        return memberPlans_.plan(identity);
    }
    // A view's natural extent: its container size when it has one, else its box measured through
    // its identity's extent tracker (stored back), else a square of the item size.
    platform::Size viewExtent(const BoxItemView& view, double itemSize) override;
    // The natural extent of the box a view shows (it must show one), through its identity's
    // extent tracker.
    platform::Size shownBoxExtent(const BoxItemView& view, double itemSize);
    // The same measurement for a box not on a view; never stores the tracker.
    platform::Size boxExtent(const FlexBox& box, const ItemIdentity& identity, double itemSize);
    // The natural extent of an item's resting box with its icons at `iconSide`, remembered for
    // the passes to come under the item, the label mode, the resting box and the measuring
    // context: a crowded bar measures each of its items at every shrunk side the solve samples.
    platform::Size shrunkBoxExtent(const ItemIdentity& identity, bool labelsDropped,
                                   const FlexBox& restingBox, double iconSide, double itemSize);
    // The same, with the kept entry found once for all the sides asked of one resting box: a
    // solve asks each item at every sampled side, and finding the entry hashes the identity and
    // compares the whole box. `entry` starts empty and is filled by the first call; it is only
    // good while the entry cannot be dropped, so a caller keeps it for one solve at most.
    platform::Size shrunkBoxExtent(ItemViewSet::ShrunkSizes*& entry, const ItemIdentity& identity,
                                   bool labelsDropped, const FlexBox& restingBox, double iconSide,
                                   double itemSize);
    // The natural extent of the resting box itself, remembered beside its shrunk sizes: on a
    // crowded bar every view shows a shrunk box, so the extent tracker never holds the resting
    // one the sizing starts from.
    platform::Size restingBoxExtent(const ItemIdentity& identity, bool labelsDropped,
                                    const FlexBox& restingBox, double itemSize);
    // Where the rectangle begins along the bar, counted from the bar's start (the top of a
    // vertical bar).
    double mainAxisStart(const platform::Rect& rect) const;
    // Inside a view of that size, the part not overlapped by its neighbours: `leading` in from
    // the side facing the bar's start, `trailing` from the other; none when neither is positive.
    std::optional<platform::Rect> mainAxisInsetRect(double leading, double trailing,
                                                    platform::Size container) const;
    // Hands the item views, in reading order, to the panel as its accessibility children.
    void updateAccessibilityOrder();

    // The bar's thickness from the boxes the views show.
    double barThickness() override;
    std::vector<FlexBox> thicknessBoxes();
    double thickness(const std::vector<FlexBox>& boxes);

    // The bar's edge; horizontal with cross side end without a host.
    DockEdge edge() const override;
    bool isVertical() const override { return edge().orientation == Orientation::vertical; }
    Axis barAxis() const { return isVertical() ? Axis::column : Axis::row; }
    bool groupedActive() const;
    bool isDragActive() const { return dependencies_.inputRouter->isDragActive(); }

    // A symbol drawn for the bar at a point size (twice as many pixels), drawn once and kept.
    std::optional<platform::Image> symbolImage(const std::string& name, double pointSize) const;

    // The one-item sample box used when there is no item box.
    static const FlexBox& sampleBox();

    // What each stage kept from the latest pass, read-only; only the stage that computes a value
    // writes it.
    const ItemViewSet& viewSet() const override { return viewSet_; }
    const std::vector<std::shared_ptr<BoxItemView>>& itemViews() const override {
        return viewSet_.views();
    }
    const std::vector<SourceItem>& itemViewSourceItems() const override {
        return viewSet_.sourceItems();
    }
    const ItemExpansions& expansions() const override { return expansions_; }
    const MemberPlans& memberPlans() const { return memberPlans_; }
    const SizingOutcome& sizingOutcome() const override { return sizingOutcome_; }
    const SettledState& settled() const override { return settled_; }
    const PlacementState& placement() const override { return placement_; }
    const MotionTraceState& motionTrace() const { return motionTrace_; }
    const ThicknessState& thicknessState() const { return thickness_; }
    // Whether the coalescing window is open, and whether a request arrived while it was.
    bool coalescingWindowOpen() const { return coalescedRefreshWindow_.has_value(); }
    bool coalescedRefreshPending() const { return pendingCoalescedRefresh_; }

    // The next pass rebuilds every view, as after a change of what views are built from.
    void invalidateRenderGate() override;

    // The flight of a released item (SettleCourier.cpp). Frames are in the item container's
    // coordinates.
    SettleCourier& settleCourier() const override { return *settleCourier_; }
    // Shows the item's view (a member inside its container) at the frame it was let go at, above
    // its siblings; none when no view has the identity.
    std::shared_ptr<BoxItemView> prepareSettleView(const ItemIdentity& identity,
                                                   const platform::Rect& frame);
    // Starts the flight of a view just prepared: its picture stands in for it until it arrives,
    // at the latest after the safety arrival. Nothing without a window, screen or superview.
    void launchSettleFlight(const std::shared_ptr<BoxItemView>& view, const ItemIdentity& identity);
    // The flying item glides to `target` over `duration` s: the flier follows and arrives with
    // it. Ignored for an item not in flight.
    void retargetSettleFlight(const ItemIdentity& identity, const platform::Rect& target,
                              double duration);
    // Shows the item's view again (a member inside its container).
    void revealItemView(const ItemIdentity& identity);
    // A new drag began: the flight ends at once and the item shows where it stands.
    void endSettleFlight() override;
    // The view prepared at the origin, then launched.
    void launchSettleFlightFrom(const ItemIdentity& identity, platform::Rect origin) override;
    // The drag port's answers.
    bool dragShapesPasses() const override;
    std::optional<DragRenderPlan> dragRenderSummary() const override;
    // The member views' and the placement's own steps (MemberViews, ItemViewPlacement).
    void updateMemberViewVisibility() override;
    HoverField hoverRisePeakLift() const override;
    void setRaisedOverlapIdentity(std::optional<ItemIdentity> identity) override;
    // The view's frame on screen; none without a superview or window.
    std::optional<platform::Rect> screenRect(const platform::View& view) const;

    const RenderCoordinatorDependencies& dependencies() const { return dependencies_; }
    // The reader of the screen under the bar, once an item view needed it (SurfaceLegibility).
    const std::shared_ptr<BarSurfaceCompositeReader>& surfaceCompositeReader() const override {
        return surfaceComposite_;
    }
    platform::Executor& executor() const { return *dependencies_.executor; }

    // The port of its parts (RenderCoordinatorParts.cpp).
    std::set<std::string> compactionKeptSections() const override;
    std::vector<std::vector<SourceItem>>
    expandedMemberLists(const std::optional<std::string>& groupIdentity) const override;
    std::vector<SourceItem> drawnMembers(const SourceItem& item) const override;
    std::shared_ptr<BarPanelSubstratePort> substratePort() const override {
        return dependencies_.substrate;
    }
    std::shared_ptr<ChromeRegistry> chromeRegistry() const override { return dependencies_.chrome; }
    std::shared_ptr<CountingLeafMeasurer> leafCounter() const override {
        return dependencies_.measure;
    }
    std::shared_ptr<ChromeCoordinatorPort> chromePort() const override {
        return dependencies_.chromeCoordinator;
    }
    std::optional<double> itemMainAxisAvailability() override;
    void renderItems(std::vector<SourceItem> items) override;
    void glideTopLevelItems(Frames targets, double seconds) override;
    std::unordered_set<ItemIdentity> glideMembersFrom(const Frames& releaseOrigins,
                                                      double seconds) override;
    void startSurfaceCompositeReading() override;
    std::shared_ptr<BoxItemView> makeItemView(const SourceItem& item, bool withIndicatorBand,
                                              bool labelSuppressed,
                                              std::optional<double> iconSide) override;
    std::shared_ptr<BoxItemView>
    makeStandaloneItemView(const std::string& identity,
                           const std::optional<std::string>& groupIdentity) override;
    std::vector<std::shared_ptr<BoxItemView>>
    reconcileMemberViewsCounting(BoxItemView& host, const std::vector<SourceItem>& members,
                                 const std::vector<MemberArrangement>& arrangements,
                                 int& constructions, double dx, double dy) override;

private:
    explicit RenderCoordinator(RenderCoordinatorDependencies dependencies);

    // What a measured extent depends on besides the box, for the extent trackers.
    LeafMeasuringContext leafMeasuringContext(double itemSize) const;
    // Opens the window now, or marks a refresh pending for its end.
    void requestCoalescedRefresh();
    // Starts a refresh of the gathered requests and opens a window of 100 ms that closes by
    // itself.
    void openCoalescingWindow();
    void closeCoalescingWindow();
    // Takes whatever work the resolution host has parked, and polls every source as well when
    // `everySource`; without it and with nothing parked, draws nothing. Asked for when
    // `requestedAt` full refreshes had started: with nothing parked, one started since then has
    // read all this one would, so it is left to that one.
    static platform::Task<void> runCoalescedRefresh(std::weak_ptr<RenderCoordinator> weak,
                                                    bool everySource, std::uint64_t requestedAt);
    // Every refresh starts here, so those that poll every source are all counted.
    platform::Task<bool> startRefresh(RefreshScope scope);
    static platform::Task<void> runSpaceChangeRefresh(std::shared_ptr<RenderCoordinator> self);
    static platform::Task<void> runCommitSpaceChange(std::shared_ptr<RenderCoordinator> self);
    static platform::Task<bool> runRefreshIfIdle(std::shared_ptr<RenderCoordinator> self);

    friend class ItemExpansions;
    friend class ItemViewSet;
    friend class MemberPlans;
    friend class SizingOutcome;
    friend class SettledState;
    friend class PlacementState;
    friend class ThicknessState;
    friend class MotionTraceState;
    friend class SurfaceLegibility;

    RenderCoordinatorDependencies dependencies_;
    std::weak_ptr<RenderHostPort> host_;
    // The open coalescing window: the work that closes it.
    std::optional<platform::ScheduledWork> coalescedRefreshWindow_;
    bool pendingCoalescedRefresh_ = false;
    ItemViewSet viewSet_;
    ItemExpansions expansions_;
    MemberPlans memberPlans_;
    SizingOutcome sizingOutcome_;
    SettledState settled_;
    PlacementState placement_;
    ThicknessState thickness_;
    MotionTraceState motionTrace_;
    // Whether a request gathered since the last coalesced refresh started asked for every source
    // to be polled (refreshCoalesced) rather than for parked work alone.
    bool coalescedEverySource_ = false;
    // How many refreshes of every source have started (startRefresh counts them).
    std::uint64_t fullRefreshesStarted_ = 0;
    // A cache of what the icon theme and the artwork draw: filled by readers too.
    mutable std::map<std::pair<std::string, double>, std::optional<platform::Image>> symbolImages_;
    std::shared_ptr<SettleCourier> settleCourier_;
    std::shared_ptr<BarSurfaceCompositeReader> surfaceComposite_;
};

} // namespace vorlane
