// The one object of the program that turns the pointer's events on the bar into actions. It owns
// the event monitors, keeps the press in progress, and routes: presses, releases and clicks to
// the bound verbs or the interaction bindings, scroll steps to the items' windows or the Space
// tiles, right clicks to the item, group, user-group or bar menus (completed with the
// application's own commands, its recent documents and the bar step rows). One per bar
// controller, which holds it; it reads the bar through the ports its host parts are made of.
#pragma once

#include "Engine/Commands/CommandRegistryHost.h"
#include "Engine/Commands/MenuEntry.h"
#include "Engine/Contributions/BarSurfaceBindingUnionRegistry.h"
#include "Engine/Contributions/GestureBindingUnionRegistry.h"
#include "Engine/Contributions/InputBindingUnionRegistry.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Rendering/ViewFactoryBinding.h"
#include "Engine/Resolution/DropInfo.h"
#include "Engine/Surface/BarSurfaceBinding.h"
#include "Engine/Surface/ModifierSet.h"
#include "Engine/Surface/PointerButton.h"
#include "Hosting/Interaction/DocumentWorkspace.h"
#include "Hosting/Interaction/DragComposer.h"
#include "Hosting/Interaction/PressDragGesture.h"
#include "Hosting/Interaction/RecentDocumentsMenu.h"
#include "Hosting/Interaction/ScrollStepAccumulator.h"
#include "Hosting/Interaction/SplitRun.h"
#include "Hosting/Verbs/ApplicationDockMenuSource.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/PollLoop.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/UI/Alerts.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Menus.h"
#include "Sources/Composition/UserGroupRecord.h"
#include "Sources/Grouping/GroupContextMenu.h"
#include "Sources/Windows/WindowService.h"
#include "Vorlane/Drag/DragDraftOperations.h"
#include "Vorlane/Drag/DragSession.h"
#include "Vorlane/Input/GroupMenus.h"
#include "Vorlane/Input/InputPorts.h"
#include "Vorlane/Input/InteractionRunner.h"
#include "Vorlane/Input/ItemHitTesting.h"
#include "Vorlane/Input/ItemMenus.h"
#include "Vorlane/Input/OverlapHover.h"
#include "Vorlane/Input/RightClickRouting.h"
#include "Vorlane/Input/RouterContext.h"
#include "Vorlane/Input/ScrollRouting.h"
#include "Vorlane/Input/TowerChildDragging.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::input {

class BarDragDestinationView;
class BarItemDragSource;

// The planted fault of a drag that ends without a drop: its draft is committed, not put back.
inline constexpr std::string_view dragEndCommitsDraftFault = "drag-end-commits-draft";
// The planted fault of a file drag's mark: the item marked before keeps its mark when the drag
// moves on to another, so two items read as drop targets at once.
inline constexpr std::string_view dropMarkKeepsPreviousFault = "drop-mark-keeps-previous";
// The planted fault of a user group whose capture spreads over the gaps beside it.
inline constexpr std::string_view groupAbsorbsAdjacentGapFault = "group-absorbs-adjacent-gap";
// The planted fault of a gap funnel measured again at the pointer on the bar as drawn after every
// step, not kept from the geometry the drag seeded.
inline constexpr std::string_view gapFunnelFromLiveGeometryFault = "gap-funnel-from-live-geometry";

// What one drag event over the bar carries: its file URLs, the bar item it drags (at most one),
// its other URLs and the pointer in bar host coordinates.
struct DragUpdate {
    std::vector<std::string> files;
    std::vector<DroppedItemRef> items;
    std::vector<std::string> urls;
    platform::Point point;
};

// Main thread only. Made through create(): every monitor handler, menu row and task holds it
// weakly and does nothing once it is gone.
class InputRouter final : public std::enable_shared_from_this<InputRouter> {
public:
    static constexpr std::uint64_t scrollMonitorMask = 0x400000;
    static constexpr std::uint64_t moveMonitorMask = 0x20;
    static constexpr double movementThreshold = 4.0;
    static constexpr std::string_view spacesSourceID = RouterContext::spacesSourceID;
    static constexpr std::string_view spaceGroupsSourceID = RouterContext::spaceGroupsSourceID;
    static constexpr std::string_view hitTestTakesContainerFault =
        ItemHitTesting::hitTestTakesContainerFault;
    static constexpr std::string_view memberHitTakesFirstFault =
        ItemHitTesting::memberHitTakesFirstFault;
    static constexpr std::string_view hitTestAnswersCanvasFault =
        ItemHitTesting::hitTestAnswersCanvasFault;
    static constexpr std::string_view groupMembershipOwner = RouterContext::groupMembershipOwner;
    static constexpr std::string_view hostSettingsOwner = RouterContext::hostSettingsOwner;
    static constexpr std::string_view spacesOwner = RouterContext::spacesOwner;

    // The press in progress.
    struct PressTracking {
        std::weak_ptr<platform::View> view;
        PressDragGesture gesture;
        PointerButton button = PointerButton::primary;
        ModifierSet modifiers;
    };

    using ResolvedInteractionPoint = input::ResolvedInteractionPoint;

    using ContextMenu = RightClickRouting::ContextMenu;

    static std::shared_ptr<InputRouter> create(InputRouterServices services, RouterHostPorts host);
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // The item menus' confirmation of a force quit and report of a refused one (see ItemMenus),
    // for the bar's driving.
    std::function<bool(const std::string& applicationName)>& confirmForceQuit;
    std::function<void(const std::string& applicationName)>& reportForceQuitRefused;

    // ---- Monitors ----
    // Keeps the click monitor the bar controller installed over this router (null when the
    // system gave none), disposing the one held before.
    void setClickMonitor(std::shared_ptr<platform::Disposable> token);
    // A local and a global monitor each, unless the field holds one already.
    void installScrollMonitors();
    void installOverlapMoveMonitors();
    // Removes all five monitors; a press in progress, the interaction chain and the drag state
    // stay.
    void tearDown();
    bool hasClickMonitor() const { return clickMonitor_ != nullptr; }
    bool hasScrollMonitors() const { return scrollMonitor_ && globalScrollMonitor_; }
    bool hasMoveMonitors() const { return overlapMoveMonitor_ && overlapGlobalMoveMonitor_; }
    // The click monitor's handler: presses, drags and releases of the left and other buttons;
    // returns the event unchanged.
    platform::Event routeClickMonitorEvent(const platform::Event& event);

    // ---- Drag state for the render pass ----
    std::optional<DragPhase> dragRenderState() const;
    std::optional<DragRenderPlan> dragRenderSummary() const;
    drag::DragSession& dragSession() { return context_.dragSession; }

    // ---- Drags over the bar ----
    static constexpr std::string_view userGroupPrefix = "group:usergroup:";
    static constexpr std::string_view outsideDropSection = "primary";
    static constexpr double travelThreshold = 1.0;
    static constexpr double containerStepThreshold = 1.0;
    // Installs the five handlers of the bar's drop target, each holding the router weakly.
    void installDragDestinationHandlers(BarDragDestinationView& view);
    unsigned handleDragEntered(const DragUpdate& update);
    unsigned handleDragUpdated(const DragUpdate& update);
    void handleDragExited();
    bool handleDrop(const DragUpdate& update);
    // Safe to call twice: the second call finds no drag and does nothing.
    void handleDragEnded(std::optional<platform::Point> point);
    // The planted fault of a drag ended without a drop that forgets its draft but leaves the bar
    // as the draft made it.
    static constexpr std::string_view dragEndSkipsRevertFault = "drag-end-skips-draft-revert";
    // The top-level item views with their settled frames along the main axis, in bar order.
    std::vector<DropRepositionMapping::RenderedItem> dragSlotFrames() const;
    DropGapPreview::Drag classifyDrag(const DragUpdate& update) const;
    // The gap the drag opens with the pointer at p over the items.
    DropGapPreview::Layout
    gapPreview(const DropGapPreview::Drag& drag, double p,
               const std::vector<DropRepositionMapping::RenderedItem>& items) const;
    DragZone dragZone(double point);
    std::int64_t
    dragOpenOrdinal(const ItemIdentity& dragged,
                    const std::vector<DropRepositionMapping::RenderedItem>& items) const;
    double draggedExtent(const ItemIdentity& dragged,
                         const std::vector<DropRepositionMapping::RenderedItem>& items) const;
    // The application item under the pointer and whether it opens the dragged files; none for
    // no payload, no item or an item that declares no application.
    std::optional<std::pair<std::shared_ptr<platform::View>, ApplicationFileDrop::Mark>>
    fileDropTarget(const DragUpdate& update);
    bool beginsExcursion(const DragMachine::Session& session) const;
    void recordSettleOrigin(const ItemIdentity& identity, platform::Point point);
    bool dropTargetTakesFiles(platform::Point point) const;
    // The container holding a member view with the identity, and that view.
    std::optional<std::pair<std::shared_ptr<platform::View>, std::shared_ptr<platform::View>>>
    memberItemView(const ItemIdentity& identity) const;
    // The draft operations over the host's port; none once the bar is gone.
    std::optional<drag::DragDraftOperations> draftOperations();
    // What a file drop on an application item is handed to (the files' openers), for probes
    // that open the same files directly; none once the bar is gone.
    std::shared_ptr<DragHosting> fileDropHost() const { return context_.dragHost(); }
    // The settled gap, else the chrome's item size × 2/9 × gap modifier.
    double interItemGap() const;

    // ---- Engaged container and live draft ----
    // True when the container step took the update (the handler answers Copy).
    bool advanceEngagedContainer(DragMachine::Session& session, double point,
                                 const DragUpdate& update);
    bool applyDraftTransition(const DragDraft& next, DragMachine::Session session);
    std::optional<std::vector<SplitRun::Region>>
    engagedContainerRegions(const ItemIdentity& target, const ItemIdentity& dragged) const;
    void refreshAfterDraftRevert(std::optional<DragUpdate> update);

    // ---- Drop commit ----
    bool commitDrop(const DragUpdate& update);
    bool finishDropCommit(bool taken);
    std::optional<DropRepositionMapping::Reposition>
    dropReposition(const std::vector<DroppedItemRef>& items, platform::Point point) const;
    void startAcceptDrop(const ItemIdentity& target, const DragUpdate& update);
    // Starts handing the files to the application the view stands for; false when there is
    // nothing to hand over (no application, or a bar item dragged along).
    bool deliverFiles(const std::vector<std::string>& files,
                      const std::vector<DroppedItemRef>& items,
                      const std::shared_ptr<platform::View>& target);
    // The top-level item view under a screen point of the bar (none while it is slid away).
    std::shared_ptr<platform::View> topLevelItemViewAtScreenPoint(platform::Point screen) const;
    // The identity of that view; none where no item stands.
    std::optional<ItemIdentity> itemIdentityAtScreenPoint(platform::Point screen) const;

    // ---- Item drag source ----
    // Set at every item drag's start (none when the bar host view is missing).
    std::optional<platform::Point> dragGrabOffset;
    std::optional<platform::Size> dragImageSize;
    // When the canvas was last told where the pointer is (the overlap hover's, for the probes).
    std::optional<platform::MonotonicInstant>& lastPointerFeedPush;
    // Once the drag of a bar item ended: the drag end, and the unpinning of an item released
    // off the bar that nobody took.
    void finishItemDrag(const std::string& sourceID, const ItemIdentity& identity,
                        unsigned operation, platform::Point screenEndPoint);
    // Starts the drag of the item the view shows (a member under its container's source when no
    // source owns it); `pressOrigin` in window coordinates.
    void beginReorderDrag(const std::shared_ptr<platform::View>& view, platform::Point pressOrigin);
    // The reference of the item, with its file for a held document or folder that carries out;
    // none when the reference cannot be encoded.
    std::optional<platform::PasteboardItem>
    makeDragPasteboardItem(const std::string& sourceID, const ItemIdentity& identity) const;
    std::optional<std::string> fileURLForDrag(const ItemIdentity& identity) const;
    // A point of the screen in bar host coordinates; none without the bar host view or its
    // window.
    std::optional<platform::Point> barPoint(platform::Point screenPoint) const;

    // ---- Tower-child drag ----
    // The source of the drag of a tower cell in flight; kept for the length of the drag.
    std::shared_ptr<BarItemDragSource> towerChildDragSource;
    // Starts dragging the item a tower cell shows, with the payload of a bar item drag, and holds
    // the tower open while it flies; a cell whose item no source owns and that holds no document
    // or folder path starts none.
    void beginTowerChildDrag(const std::shared_ptr<platform::View>& cell,
                             const platform::MouseEvent& event);
    // The source a tower cell's item is dragged under: the one that owns it, else the document
    // or the folder source for a document or folder path; none otherwise.
    std::optional<std::string> towerChildSourceID(const ItemIdentity& identity) const;
    // The drag of a tower cell ended at a point of the screen: the bar side of the drag ends and
    // the tower learns whether the drop landed inside it.
    void finishTowerChildDrag(platform::Point screenPoint);
    // Ends the tower's suspended dismissal; a drop outside it closes the tower.
    void resolveTowerChildDrag(bool inside);

    // ---- Clicks ----
    void handlePress(const platform::Event& event);
    void handlePressDrag(const platform::Event& event);
    void handleRelease(const platform::Event& event);
    // Invokes the verb on the item; "activate" goes through the interaction bindings.
    void performClick(const std::string& verb, const std::shared_ptr<platform::View>& view);
    // The view a drag takes: the enclosing group container when the press escalates.
    std::shared_ptr<platform::View> dragTargetView(const std::shared_ptr<platform::View>& pressed,
                                                   bool escalate) const;
    const std::optional<PressTracking>& pressTracking() const { return pressTracking_; }

    // ---- Hit testing, interactions, scrolls and the overlap hover: the router's parts ----
    const ItemHitTesting& hitTesting() const { return hits_; }
    InteractionRunner& interactions() { return interactions_; }
    ScrollRouting& scroll() { return scroll_; }
    OverlapHover& overlapHover() { return hover_; }
    // Forwarders for the bar's inspection and driving.
    std::shared_ptr<platform::View> itemView(const platform::Event& event) const {
        return hits_.itemView(event);
    }
    void updateOverlapHover(platform::Point screenLocation) {
        hover_.updateOverlapHover(screenLocation);
    }
    static std::int64_t overlapHoverEvaluations() {
        return OverlapHover::overlapHoverEvaluations();
    }

    // ---- Drop marks ----
    // Marks the item taking (or refusing) a file drop; at most one item carries such a mark.
    void markDropTarget(const std::shared_ptr<platform::View>& view,
                        ApplicationFileDrop::Mark mark);
    void markGroupingTarget(const std::optional<ItemIdentity>& previous,
                            const std::optional<ItemIdentity>& next);

    // ---- Menus: the router's parts ----
    ItemMenus& itemMenus() { return itemMenus_; }
    GroupMenus& groupMenus() { return groupMenus_; }
    RightClickRouting& rightClicks() { return rightClicks_; }
    // The right click monitor's and the panel's handler.
    void handleRightClick(const platform::Event& event) { rightClicks_.handleRightClick(event); }
    // Forwarders for the bar's inspection and driving and the menu probes.
    std::shared_ptr<platform::Menu> buildItemMenu(const ItemFacts& facts) {
        return itemMenus_.buildItemMenu(facts);
    }
    static bool itemRowEnabled(const std::string& key, bool isCommand, const VerbInvoking& verbs) {
        return ItemMenus::itemRowEnabled(key, isCommand, verbs);
    }
    CustomizeItemInspectorController* customizeInspector() const {
        return itemMenus_.customizeInspector();
    }
    void appendRecentDocuments(platform::Menu& menu, const std::optional<std::string>& bundleID) {
        itemMenus_.appendRecentDocuments(menu, bundleID);
    }
    void appendBarStepItems(platform::Menu& menu, bool isItemMenu) {
        itemMenus_.appendBarStepItems(menu, isItemMenu);
    }
    static platform::Task<void> appendApplicationMenus(std::weak_ptr<InputRouter> router,
                                                       std::shared_ptr<platform::Menu> menu,
                                                       std::optional<std::string> bundleID);
    std::shared_ptr<platform::Menu> buildGroupWindowMenu(const std::vector<GroupMenuEntry>& entries,
                                                         const ItemIdentity& group) {
        return groupMenus_.buildGroupWindowMenu(entries, group);
    }
    ContextMenu resolveContextMenu(const platform::Event& event) {
        return rightClicks_.resolveContextMenu(event);
    }
    std::shared_ptr<platform::Menu> buildBarMenu() { return rightClicks_.buildBarMenu(); }

    const InputRouterServices& services() const { return context_.services; }

private:
    InputRouter(InputRouterServices services, RouterHostPorts host);

    void refreshUnlessDragging();

    static platform::Task<void> invokeVerb(std::weak_ptr<InputRouter> router, std::string verb,
                                           ItemIdentity identity);
    double mainAxis(platform::Point point) const;
    std::vector<UserGroupRecord> groupRecords() const;
    double chromeItemSize() const;
    void startFollowUp(bool reseed);
    // One render pass run without holding the router across it; the router, if it is still there.
    static platform::Task<std::shared_ptr<InputRouter>>
    routerAfterPass(std::weak_ptr<InputRouter> router);
    static platform::Task<void> followUpAfterPass(std::weak_ptr<InputRouter> router, bool reseed);
    static platform::Task<void> reseedAfterRevert(std::weak_ptr<InputRouter> router, bool reseed,
                                                  std::optional<DragUpdate> update);
    static platform::Task<void> captureExcursionAfterPass(std::weak_ptr<InputRouter> router);
    static platform::Task<void> settleAfterDragEnd(std::weak_ptr<InputRouter> router);
    static platform::Task<void> runAcceptDrop(std::weak_ptr<InputRouter> router,
                                              ItemIdentity target, DropInfo drop);
    static platform::Task<void> runFileDelivery(std::weak_ptr<InputRouter> router,
                                                std::vector<std::string> payload,
                                                std::string bundleID);
    static platform::Task<void>
    runMembershipPin(std::weak_ptr<InputRouter> router,
                     std::vector<std::shared_ptr<MembershipMutableSource>> sources, DropInfo drop,
                     double point);
    static platform::Task<void> refreshAfterApply(std::weak_ptr<InputRouter> router,
                                                  bool onlyWhenIdle);
    // First: the parts below hold it.
    RouterContext context_;
    ItemHitTesting hits_;
    InteractionRunner interactions_;
    ScrollRouting scroll_;
    OverlapHover hover_;
    ItemMenus itemMenus_;
    GroupMenus groupMenus_;
    RightClickRouting rightClicks_;
    std::shared_ptr<platform::Disposable> clickMonitor_;
    std::shared_ptr<platform::Disposable> scrollMonitor_;
    std::shared_ptr<platform::Disposable> globalScrollMonitor_;
    std::shared_ptr<platform::Disposable> overlapMoveMonitor_;
    std::shared_ptr<platform::Disposable> overlapGlobalMoveMonitor_;
    std::optional<PressTracking> pressTracking_;
};

} // namespace vorlane::input
