// The coordinators and surfaces the bar controller builds and drives, as the controller sees
// them: each an interface made by a factory, so the program passes the real ones as they land
// and tests pass recording doubles. Every coordinator reaches the controller back only through
// its port of the bar, handed to its maker, and the other coordinators only through the links
// the controller gives it once everything is built, all held weakly.
#pragma once

#include "Engine/Configuration/BarPresenceMode.h"
#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Configuration/ChromeOverride.h"
#include "Engine/Configuration/PresetEnvelope.h"
#include "Engine/Configuration/PresetWarning.h"
#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Geometry/ScreenMetrics.h"
#include "Engine/Layout/CompactionPipeline.h"
#include "Engine/Layout/DockEdge.h"
#include "Engine/Layout/MainAlign.h"
#include "Engine/Loading/ActivationStatus.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/SectionModel.h"
#include "Engine/Resolution/SourceItem.h"
#include "Hosting/History/HistoryEntry.h"
#include "Hosting/Interaction/Keymap.h"
#include "Hosting/Interaction/SectionEntry.h"
#include "Hosting/Media/AssetLibraryText.h"
#include "Hosting/Media/BarMediaFormats.h"
#include "Hosting/Settings/BarRestorePoint.h"
#include "Hosting/Settings/OwnedSettingsSection.h"
#include "Hosting/Settings/SectionOverview.h"
#include "Hosting/Settings/SettingsListRow.h"
#include "Hosting/Settings/SettingsMutation.h"
#include "Hosting/Settings/SettingsStepPresentation.h"
#include "Hosting/Stores/StatusMenuNotice.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/View.h"
#include "Sources/Composition/UserGroupRecord.h"
#include "Vorlane/Input/InputPorts.h"
#include "Vorlane/Presets/HistoryPreviewState.h"
#include "Vorlane/Settings/SettingsWindowPorts.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane {

class BarController;
class BarPanelSubstrate;
class BoxItemView;
class ExtensionLoader;
class SubSurfaceCoordinator;

// Where the bar sits and whether it groups windows by application, as the controller keeps them:
// the coordinators read it (held weakly, so it goes with the controller); only the controller
// changes it.
struct BarShape {
    DockEdge edge;
    ScreenMetrics screen;
    bool groupedActive = false;
};

// One top-level item view of the bar: the item's identity and the section it stands in.
struct BarItemPlace {
    ItemIdentity identity;
    std::string section;

    bool operator==(const BarItemPlace&) const = default;
};

// What a coordinator asks of the bar itself, beside the parts and coordinators its maker is
// handed: each maker gets the one port its coordinator uses, held weakly (a port object over the
// controller, BarControlPorts), so a coordinator reaches none of the controller's other work.

// The input coordinator's: the items as the bar resolves them, a refresh and a save after a
// change, and keeping an application on the bar.
class InputBarControl : public input::ItemLookup {
public:
    // False, without rendering, while a drag is in flight; else the render refresh's answer.
    virtual platform::Task<bool> refreshUnlessDragging() = 0;
    // Asks for one write of the configuration; every request before that write runs shares it.
    virtual void scheduleConfigurationPersist() = 0;
    // Pins or unpins an application as a launcher kept on the bar, then asks for one save and a
    // refresh.
    virtual void setKeptInBar(const std::string& bundleID, bool keep) = 0;
    // What a click or a scroll does at the scope: the user's binding, with the click override of
    // the user group whose identity token is `containerToken`; none does nothing.
    virtual std::optional<InteractionAction>
    resolveInteractionAction(InteractionScope scope, InteractionVector vector,
                             const std::optional<std::string>& containerToken) = 0;
    // Whether scrolls step the other way: the natural scroll direction is switched off.
    virtual bool invertsScrollDirection() const = 0;
    // The user group with the identity token; none when no group has it.
    virtual std::optional<UserGroupRecord> userGroup(const std::string& identityToken) const = 0;
    // The user group edits of the group menu: each saves, persists and schedules the gesture
    // settle; ungrouping and removing a member seat the members that leave where the group
    // stood (a member's removal through the follow-up its answer is handed to).
    virtual void renameUserGroup(const std::string& identityToken, const std::string& name) = 0;
    virtual void ungroupUserGroup(const std::string& identityToken) = 0;
    virtual std::optional<UserGroupExit> removeMemberFromUserGroup(const std::string& identityToken,
                                                                   const ItemIdentity& member) = 0;
    virtual platform::Task<void> settleUserGroupExit(UserGroupExit exit) = 0;
    // Where the pointer is over the bar, in the content container's coordinates (none: away);
    // the views are placed again when a hover rise follows it.
    virtual void updateHoverFieldCursor(std::optional<platform::Point> cursor) = 0;
    // What a drag's edits of the bar end with. The change since the last settle becomes one
    // step of the bar's gesture history once the bar settles.
    virtual void scheduleGestureSettle() = 0;
    // Writes the bar state now; false when the write failed and the last good file was kept.
    virtual bool persistBarState() = 0;
    // Writes the bar state and the configuration once, when the next refresh that updates the
    // kept applications' places has run (none runs while a drag is in flight); a configuration
    // save asked for meanwhile is that same write. A drag's change is saved so: the refresh that
    // follows it moves those places to the order the drag left.
    virtual void persistAfterRefresh() = 0;
    // Pins each identity at its place in `order` under its source (`priorSources` first when it
    // names one); with `settle`, also asks for one coalesced save and schedules the settle.
    virtual void
    pinRenderedOrder(const std::vector<ItemIdentity>& order, bool settle,
                     const std::unordered_map<ItemIdentity, std::string>& priorSources) = 0;
};

// The settings coordinator's: a refresh and a save after a change, and the source that follows
// the grouping settings.
class SettingsBarControl {
public:
    virtual ~SettingsBarControl() = default;
    virtual platform::Task<bool> refreshUnlessDragging() = 0;
    virtual void scheduleConfigurationPersist() = 0;
    // The window source, or the grouping source when the grouping settings ask for one, loaded
    // afresh.
    virtual void reloadSourceExtensions() = 0;
    // Takes the live keymap again and replaces the key monitor, so a changed combination takes
    // effect at once.
    virtual void installKeymapMonitor() = 0;
    // Focus mode after one of its settings changed: its peek watching set up again; shown
    // again what it hid; applied to the frontmost application. A bar without Focus mode does
    // nothing.
    virtual void reloadFocusMode() {}
    virtual void disableFocusMode() {}
    virtual void applyFocusModeToFrontmost() {}
    // Tells the shell that the chrome changed, so what follows the bar's frame (and the settings
    // views that show the chrome) follows it.
    virtual void noteChromeChanged() {}
};

// The preset coordinator's: this launch's overrides, the bar's own features an apply reloads, and
// the program's commands it registers.
class PresetBarControl {
public:
    virtual ~PresetBarControl() = default;
    virtual ChromeOverride launchChromeOverride() const = 0;
    virtual std::optional<bool> launchGroupedChoice() const = 0;
    // The launch's grouping choice, applied as a launch value: no undo step, no save.
    virtual void applyLaunchGroupedChoice() = 0;
    // Takes the bar state the next bar gesture is compared with.
    virtual void captureGestureBaseline() = 0;
    // Tells the shell that the chrome changed, so what follows the bar's frame follows it.
    virtual void noteChromeChanged() = 0;
    // Loads the shortcuts feature afresh, so its keymap monitor answers the combinations now
    // stored.
    virtual void reinstallKeymapMonitor() = 0;
    // Focus mode after an apply changed its settings: the peek watching set up again, then
    // Focus mode applied to the frontmost application, or ended when it is off.
    virtual void reapplyFocusMode() {}
    virtual void openSettings() = 0;
    // Activates the next (or previous) window of the frontmost window's user group.
    virtual platform::Task<void> stepGroupWindow(bool forward) = 0;
    // Keeps a registration of the bar's own until the bar stops, which disposes it.
    virtual void keepUntilStop(std::shared_ptr<platform::Disposable> token) = 0;
};

// The chrome coordinator's: the chrome feature, and the edge the chrome puts the bar on.
class ChromeBarControl {
public:
    virtual ~ChromeBarControl() = default;
    // Loads the chrome feature wearing `config` with this launch's overrides applied; logs a
    // status other than active.
    virtual ActivationStatus loadChromeFeature(const ChromeConfig& config) = 0;
    virtual void setEdge(const DockEdge& edge) = 0;
    // False, without rendering, while a drag is in flight; else the render refresh's answer.
    virtual platform::Task<bool> refreshUnlessDragging() = 0;
    // One variable of this launch's environment; absent when it is not set.
    virtual std::optional<std::string> launchVariable(const std::string& name) const = 0;
    // Tells the shell that the chrome changed, so what follows the bar's frame follows it.
    virtual void noteChromeChanged() = 0;
};

// The render coordinator's: the compaction steps in force, and the user groups the store
// dissolved when the stored state was loaded.
class RenderBarControl {
public:
    virtual ~RenderBarControl() = default;
    // The compaction pipeline as the compaction extension's settings hold it, reconciled with
    // the registered strategies.
    virtual std::vector<CompactionPipelineEntry> compactionPipeline() const = 0;
    // Seats the members of the groups dissolved at load where they stand and pins that order.
    virtual void settleLoadDissolutions() = 0;
    // A refresh updated the kept applications' places and drew the bar: the save that waited
    // for it is written now.
    virtual void refreshKeptPlaces() = 0;
};

class ChromeCoordinating;
class TowerCoordinating;
class InputRouting;
class SettingsCoordinating;
class PresetCoordinating;
class RenderCoordinating;
class RenderPassPort;
class SettingsChrome;
class SettingsEditing;

// What a coordinator reaches once all six exist: the coordinators it calls and nothing else, one
// record per coordinator, each link held weakly, since they reach one another both ways and the
// controller owns them all. The bar itself comes in the coordinator's parts; a coordinator acts
// as without one before it is linked and once the controller is gone (each link then answers
// null). Where a coordinator works with the render pass itself rather than the render
// coordination's port, the record names the pass's own port, which stays empty on a bar whose
// makers made another kind.

// The chrome's: the bar's thickness and lengths, the open tower's group, and the background
// canvas it tells that the bar hides or shows.
struct ChromeCoordinatorLinks {
    std::weak_ptr<RenderCoordinating> render;
    std::weak_ptr<TowerCoordinating> tower;
    std::weak_ptr<SettingsCoordinating> settings;
};

// The towers': the sections as the settings assemble them, the active mark, the item views and
// coalesced refresh of the render pass, and the chrome told that the tower closed.
struct TowerCoordinatorLinks {
    std::weak_ptr<SettingsCoordinating> settings;
    std::weak_ptr<RenderCoordinating> render;
    std::weak_ptr<RenderPassPort> renderPass;
    std::weak_ptr<ChromeCoordinating> chrome;
};

// The input router's: the settings' step rows and canvas pointer feed, the render pass it reads
// its views from, and the towers it closes and drags cells out of.
struct InputCoordinatorLinks {
    std::weak_ptr<SettingsCoordinating> settings;
    std::weak_ptr<RenderPassPort> renderPass;
    std::weak_ptr<TowerCoordinating> tower;
};

// The settings': what a written value applies to live, and the program's chrome coordinator
// itself, which lays the panel again from a written chrome value (empty on a bar whose makers made
// another kind).
struct SettingsCoordinatorLinks {
    std::weak_ptr<ChromeCoordinating> chrome;
    std::weak_ptr<TowerCoordinating> tower;
    std::weak_ptr<PresetCoordinating> preset;
    std::weak_ptr<RenderCoordinating> render;
    std::weak_ptr<SettingsChrome> chromeLayout;
};

// The preset coordinator's: what an apply writes through and brings in line.
struct PresetCoordinatorLinks {
    std::weak_ptr<ChromeCoordinating> chrome;
    std::weak_ptr<TowerCoordinating> tower;
    std::weak_ptr<InputRouting> input;
    std::weak_ptr<SettingsCoordinating> settings;
    std::weak_ptr<RenderCoordinating> render;
};

// The render pass's: the towers its tower port closes.
struct RenderCoordinatorLinks {
    std::weak_ptr<TowerCoordinating> tower;
};

// The six records the controller hands out in its one linking step, each to its coordinator.
struct CoordinatorLinks {
    ChromeCoordinatorLinks chrome;
    TowerCoordinatorLinks tower;
    InputCoordinatorLinks input;
    SettingsCoordinatorLinks settings;
    PresetCoordinatorLinks preset;
    RenderCoordinatorLinks render;
};

// Main thread only, like everything here.

// The refresh and render passes.
class RenderCoordinating {
public:
    virtual ~RenderCoordinating() = default;
    // The one wiring step, made once every coordinator is built.
    virtual void link(const RenderCoordinatorLinks& links) = 0;
    // Resolves the item tree and runs one render pass; true when the refresh ran.
    virtual platform::Task<bool> refresh() = 0;
    // Starts a refresh on a later turn without waiting for it.
    virtual void refreshFromSpaceChange() = 0;
    // Brings the resolution host's parked work (signalled sources, changed decorations) to the
    // bar in one coalesced pass, however many signals asked for it.
    virtual void refreshPendingWork() = 0;
    virtual void markActiveItem() = 0;
    virtual void flushDisplay() = 0;
    // Removes the item views and clears the caches.
    virtual void teardown() = 0;
    // The bar's thickness for the current chrome and items.
    virtual double currentThickness() = 0;
    // The last settled content length along the main axis, when there is one.
    virtual std::optional<double> settledContentExtent() const = 0;
    // How much longer than its items the bar stands while files from outside open a gap in it.
    virtual double outsideDropGrowth() const { return 0; }
    // The current length of the bar along its main axis.
    virtual double currentMainAxisLength() const = 0;
    // The member lists of expanded groups: all of them without a container, else the one of the
    // expanded group on the bar with that identity (none when it is not there).
    virtual std::vector<std::vector<SourceItem>>
    candidateMemberLists(const std::optional<ItemIdentity>& container) const = 0;
    // The peak hover lift; absent when hover rise is off.
    virtual std::optional<double> hoverRisePeakLift() const = 0;
    virtual std::optional<platform::Point> hoverFieldCursor() const = 0;
    virtual void setHoverFieldCursor(std::optional<platform::Point> cursor) = 0;
    // Places the item views again from the last settled layout; false without a content
    // container.
    virtual bool placeItemViewsAgain(double animationDuration) = 0;
    // Gives the item views that show an active indicator the band the settings now describe.
    virtual void relayoutActiveIndicators() = 0;
    // Makes the next pass run whole, whatever the dirty gate last saw.
    virtual void invalidateRenderGate() = 0;
    // The bar's top-level item views as they stand, in view order.
    virtual std::vector<BarItemPlace> itemViewPlaces() const = 0;
    // The thickness the boxes of the current source items, lowered afresh, call for.
    virtual double reserveThickness() = 0;
};

// The chrome and the presence of the bar.
class ChromeCoordinating {
public:
    virtual ~ChromeCoordinating() = default;
    // The one wiring step, made once every coordinator is built.
    virtual void link(const ChromeCoordinatorLinks& links) = 0;
    virtual void applyChrome(std::optional<double> animationDuration) = 0;
    virtual void applyPresence() = 0;
    virtual void loadChromeExtension() = 0;
    // The hooks that let a UI-test launch pin the chrome before it loads.
    virtual void installUITestLaunchHooks() = 0;
    virtual void pointerDidLeaveBar() = 0;
    virtual void stopRevealWatch() = 0;
    virtual void stopFullscreenRevealWatch() = 0;
    // The screen zone the bar claims on `screen`; none when the chrome cannot tell.
    virtual std::optional<platform::Rect> reservedScreenZone(const ScreenMetrics&) {
        return std::nullopt;
    }
    // The presence mode of the context on screen (a full-screen window or not); none when the
    // chrome cannot tell.
    virtual std::optional<BarPresenceMode> currentPresenceMode() const { return std::nullopt; }
    // Shows briefly where the pointer reveals and holds the bar; nothing where the chrome
    // draws no such preview.
    virtual void showRegionPreview() {}
    // Told that the hover tower closed: a bar that hides tests the pointer against its hold
    // region again. Nothing where the chrome never hides.
    virtual void towerDismissed() {}
};

// The hover towers.
class TowerCoordinating {
public:
    virtual ~TowerCoordinating() = default;
    // The one wiring step, made once every coordinator is built.
    virtual void link(const TowerCoordinatorLinks& links) = 0;
    virtual void bindTowerCallbacks() = 0;
    virtual void installFocusLossObservers() = 0;
    virtual void installPointerMoveMonitors() = 0;
    virtual void removeMonitorsAndObservers() = 0;
    virtual void teardown() = 0;
    virtual std::optional<ItemIdentity> openGroupIdentity() const = 0;
    virtual std::optional<platform::Rect> openGroupItemScreenFrame() const = 0;
    virtual bool isDismissalSuspended() const = 0;
    virtual platform::Task<void> reopenGroup(ItemIdentity group, platform::Rect itemFrame) = 0;
    // Closes the open tower at once, without the warm period that would reopen it.
    virtual void dismissTower() = 0;
    // Ends the warm period, so the next tower opens after the full dwell; nothing where the
    // towers keep none.
    virtual void clearWarm() {}
    // What the input router's tower control and a cell dragged out of the tower ask of the
    // towers: the open tower closed; a window row's window activated, false where the towers
    // activate none (the row then activates its window itself); the frame of the tower's panel
    // while it is on screen; the sub-surfaces the tower opens; where a cell dragged out of the
    // tower goes. Where the towers have no panel: nothing done, nothing shown, none.
    virtual void dismissTowerIfOpen() {}
    virtual bool activateChild(const ItemIdentity& /*identity*/) { return false; }
    virtual std::optional<platform::Rect> shownPanelFrame() const { return std::nullopt; }
    virtual std::shared_ptr<SubSurfaceCoordinator> subSurfaces() const { return nullptr; }
    using ChildDrag = std::function<void(BoxItemView& cell, const platform::MouseEvent& event)>;
    virtual void setChildDragHandler(ChildDrag /*handler*/) {}
};

// Clicks, scrolls and drags on the bar.
class InputRouting {
public:
    virtual ~InputRouting() = default;
    // The one wiring step, made once every coordinator is built.
    virtual void link(const InputCoordinatorLinks& links) = 0;
    virtual bool isDragActive() const = 0;
    virtual std::optional<platform::Event>
    handleClickMonitorEvent(const platform::Event& event) = 0;
    virtual void handleReinjectedRightClick(const platform::Event& event) = 0;
    // The click monitor's token (null when the system gave none); replaces the one held.
    virtual void setClickMonitor(std::shared_ptr<platform::Disposable> token) = 0;
    virtual void installScrollMonitors() = 0;
    virtual void installOverlapMoveMonitors() = 0;
    virtual void bindDragDestination() = 0;
    // The bar's drop target, which the render pass keeps above the item views; none where drops
    // are not routed.
    virtual std::shared_ptr<platform::View> dragDestinationView() const { return nullptr; }
    // The identity of the bar's top-level item under a screen point (bottom-left origin); none
    // where no item stands or the bar is out of sight.
    virtual std::optional<ItemIdentity> itemIdentityAtScreenPoint(platform::Point) const {
        return std::nullopt;
    }
    virtual void teardown() = 0;
    virtual void clearTowerChildDragSource() = 0;
};

// The bridge between the settings and the live bar.
class SettingsCoordinating : public SettingsWindowSettings {
public:
    // The one wiring step, made once every coordinator is built.
    virtual void link(const SettingsCoordinatorLinks& links) = 0;
    // The port the settings window reads and edits the settings through, made with the
    // coordinator; none where the coordinator offers the window none.
    virtual std::weak_ptr<SettingsEditing> editing() const { return {}; }
    // Turns grouping by application on or off through a settings write.
    virtual void setGrouping(bool grouped) = 0;
    // Loads the window source or the grouping source, whichever the grouping settings ask for.
    virtual void reloadSourceExtensions() = 0;
    virtual void applyBarMaterial() = 0;
    virtual void startCanvasWatchdog() = 0;
    // Tells the page of the background canvas, when there is one, that the bar hides or shows,
    // so what moves on it holds while nobody can see it.
    virtual void setCanvasConcealed(bool /*concealed*/) {}
    // Cancels the canvas watchdog and takes out the installed bar surface.
    virtual void cancelCanvasWatchdog() = 0;
    virtual void removeInstalledBarSurface() = 0;
    // The label of the canvas the watchdog suspended, while it is; and ending that suspension.
    virtual std::optional<std::string> suspendedCanvasLabel() const { return std::nullopt; }
    virtual void resumeSuspendedCanvas() {}
    // The notices the status menu and the settings window show.
    virtual void setLastVolumeEjectFailureNotice(std::optional<std::string> notice) = 0;
    virtual void setLastLinkOpenFailureNotice(std::optional<std::string> notice) = 0;

    // Sets each given key of the extension's bag, keeping its other keys: no undo record, no
    // live apply, no save. What a whole configuration's apply writes through.
    virtual void mergeIntoBag(const decltype(SettingsBag::values)& values,
                              const std::string& extensionID) = 0;
    // Brings the running bar in line with one written value (gathered per extension).
    virtual void applyChromeChange(const std::string& extensionID, const std::string& key) = 0;
    // The bar's sections from the stored order and the justify setting.
    virtual SectionModel assembleSections() = 0;
    // Stores the order and hands the resolution host the sections assembled from it; nothing
    // else (no refresh, no save).
    virtual void restoreSectionOrder(const std::vector<std::string>& order) = 0;
    // Closes the open undo window into one named step, if one is open.
    virtual void settleOpenUndoStep() = 0;
    // Drops the steps that can no longer be taken back or forward.
    virtual void pruneUndoStack() = 0;
    // Puts a whole step on the undo stack and tells the step controls.
    virtual void recordStep(SettingsCommand command) = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    // The colour the settings give a solid background.
    virtual CodableColor configuredSolidColor() const = 0;
    // Whether the background canvas page is told where the pointer is now, and telling it the
    // pointer's page point and whether it is over the bar; never where no canvas is drawn.
    virtual bool canPushPointerFeed() const { return false; }
    virtual void pushCanvasPointer(double /*x*/, double /*y*/, bool /*overBar*/) const {}
    // The declared commands read against the shortcuts' settings.
    virtual Keymap liveKeymap() const = 0;
    // The notice of the last step that left items out, and of the last failed link opening and
    // volume ejection, for the status menu.
    virtual std::optional<std::string> lastStepNotice() const = 0;
    virtual std::optional<std::string> lastLinkOpenFailureNotice() const = 0;
    virtual std::optional<std::string> lastVolumeEjectFailureNotice() const = 0;
};

// Loading and saving the configuration and the bar state.
class PresetCoordinating {
public:
    virtual ~PresetCoordinating() = default;
    // The one wiring step, made once every coordinator is built.
    virtual void link(const PresetCoordinatorLinks& links) = 0;
    // Shows, or makes the live configuration, one retained version; true when it was applied.
    virtual bool previewRetainedVersion(const HistoryEntry& entry) = 0;
    virtual bool commitRetainedVersion(const HistoryEntry& entry) = 0;
    // Applies a configuration envelope to the live bar.
    virtual void applySnapshot(const PresetEnvelope& envelope) = 0;
    virtual HistoryPreviewState& historyPreview() = 0;
    // The launch load of the stored configuration; true when one was applied.
    virtual bool loadPersistedConfig() = 0;
    // Applies a shipped preset (0 is the dock-like one); true when it was applied.
    virtual bool applyFlagshipPreset(int index, bool fromSettings) = 0;
    // The settings window's reset, save and load commands: the reset as one undo step, the
    // save and open panels of preset files. Nothing where the coordinator offers none.
    virtual void resetConfiguration(BarResetScope /*scope*/) {}
    virtual void savePresetThroughPanel() {}
    virtual void loadPresetThroughPanel() {}
    virtual void registerAppCommands() = 0;
    // True while a coalesced save is pending.
    virtual bool persistScheduled() const = 0;
    virtual void setPersistScheduled(bool scheduled) = 0;
    // The step of a scheduled save: clears the flag and writes.
    virtual void persistNow() = 0;
    // Writes the bar state and the configuration now, the state first.
    virtual void persistConfiguration() = 0;
    // Writes the bar-state file from the live bar state now; false when it was not written (the
    // last good file stays).
    virtual bool persistState() = 0;
    // Mints a retained version of the live configuration; the new entry, or nothing when none
    // was written (a deduplicated automatic version among them).
    virtual std::optional<HistoryEntry>
    mintRetainedVersion(HistoryEntryKind kind, bool deduplicates,
                        std::vector<PresetCarriedPart> appliedParts) = 0;
    // The settings undo history gets its first step: the versions kept from now on are states
    // it reaches itself.
    virtual void noteUndoHistoryBegins() {}
    // The live configuration as a retained version would hold it; none when it cannot be read.
    virtual std::optional<ConfigSnapshot> liveConfiguration() const { return std::nullopt; }
    // The two directions of a reset step: puts a captured point back, or resets again.
    virtual platform::Task<void> applyRestorePoint(BarRestorePoint point) = 0;
    virtual platform::Task<void> applyReset(BarResetScope scope) = 0;
    // The material the last apply gave the bar, which wins over the settings' choice.
    virtual std::optional<BarMaterial> pinnedMaterial() const = 0;
    // Pins a material (none: the settings decide), as a picked file does; the bar's look with
    // it, as an undo step of the pick captures it before and after.
    virtual void setPinnedMaterial(std::optional<BarMaterial>) {}
    virtual std::optional<BarLookRestore> captureLook() const { return std::nullopt; }
    // Ends when the newest apply has finished; at once when there is none.
    virtual platform::Task<void> pendingApply() = 0;
    // The status menu's notices that come from the saves and the launch load: the changes that
    // could not be saved, the recovery line and the settings the stored file did not carry.
    virtual void addStatusNotices(StatusMenuNoticeFacts& facts) const = 0;
    // The shipped preset last applied, while the live configuration is still exactly it.
    virtual std::optional<std::string> activePresetName() const = 0;
    virtual void clearActivePresetName() = 0;
};

// The bar's panel.
class PanelSubstrate {
public:
    virtual ~PanelSubstrate() = default;
    virtual void show() = 0;
    virtual void setBackgroundSurfaceCleared() = 0;
    // Installs a handler of reinjected right clicks; the token it answers is not kept.
    virtual std::shared_ptr<platform::Disposable>
    installRightClickReinjection(std::function<void(const platform::Event&)> handler) = 0;
    virtual void setAccessibilityName(const std::string& name) = 0;
    // The frame of the window that holds the panel's content; absent before it has one.
    virtual std::optional<platform::Rect> contentWindowFrame() const = 0;
    // The bar panel whose item views keyboard access rings; none for a panel without item views.
    virtual std::shared_ptr<BarPanelSubstrate> barPanel() const { return nullptr; }
};

// The sections of the bar and the section declarations of item-source extensions.
class SectionRegistering {
public:
    virtual ~SectionRegistering() = default;
    // Throws SectionDeclarationError when the affinity is taken; nothing changes then.
    virtual void registerSection(const std::string& affinity, const std::string& displayName,
                                 const SectionAnchor& anchor, const std::string& extensionID) = 0;
    virtual void declareTargets(const std::vector<std::string>& targets,
                                const std::string& extensionID) = 0;
    // True when the extension declared a target or registered a section; otherwise the loader
    // deactivates it, its declarations go, and the answer is false.
    virtual bool enforceDeclaration(const std::string& extensionID, ExtensionLoader& loader) = 0;
    virtual void removeDeclarations(const std::string& extensionID) = 0;
    virtual SectionModel assemble(const std::vector<std::string>& storedOrder,
                                  MainAlign justify) const = 0;
    // The registered sections, in registration order.
    virtual std::vector<SectionEntry> entries() const = 0;
};

} // namespace vorlane
