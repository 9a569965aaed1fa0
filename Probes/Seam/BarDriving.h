// The acts a check performs on a running bar that a user could perform, each entering the bar
// where the user's own act enters it: a drag over the bar handed to its drop target as the window
// server hands one over, the start and end of an item drag as the drag source marks them. Main
// thread only; on a bar the program's makers did not make, each does nothing (and answers no
// operation, or false).
#pragma once

#include "Engine/Configuration/PresetEnvelope.h"
#include "Engine/Extensions/ExtensionCandidate.h"
#include "Engine/Loading/ActivationStatus.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Look/RenderOverride.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Resolution/DroppedItemRef.h"
#include "Engine/Resolution/ItemPlacement.h"
#include "Engine/Resolution/ItemSource.h"
#include "Engine/Resolution/MembershipOverride.h"
#include "Engine/Resolution/SourceItem.h"
#include "Hosting/History/HistoryPage.h"
#include "Hosting/Interaction/InteractionBindings.h"
#include "Hosting/Interaction/KeyCombo.h"
#include "Hosting/Services/MaximizeFrame.h"
#include "Hosting/Settings/BarRestorePoint.h"
#include "Hosting/Settings/SettingsStepPresentation.h"
#include "Hosting/SharedConfiguration/SharedConfigAuthorWords.h"
#include "Hosting/SharedConfiguration/SharedConfigImportReview.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"
#include "Hosting/Stores/BarState.h"
#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Menus.h"
#include "Probes/Seam/SettingsStepHeaderPairReadings.h"
#include "Sources/Composition/DragDraft.h"
#include "Sources/Grouping/GroupContextMenu.h"
#include "Vorlane/Background/MediaPick.h"
#include "Vorlane/Controller/BarControllerServices.h"
#include "Vorlane/Presets/PresetActionResult.h"
#include "Vorlane/SettingsWindow/HistoryListView.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane {

class BarController;
class BarPanelSubstrate;
class HostedSurfaceContent;
class SettingsSidebarController;
class SettingsStepHeaderControls;
struct DockEdge;
struct PanelCornerShape;
struct ScreenMetrics;

namespace HistoryListReadings {
class HeldList;
} // namespace HistoryListReadings

namespace platform {
class View;
} // namespace platform

namespace driving {

// A setting written as the settings window writes one (an undo step, the live apply, a save).
void writeSetting(const BarController& bar, const std::string& extensionID, const std::string& key,
                  const std::string& value);
// The running bar brought in line with one written chrome value, as a settings control does.
void applyChromeChange(const BarController& bar, const std::string& extensionID,
                       const std::string& key);
// A file picked for the bar to wear, as the open panel hands it to the bar; nothing adopted on
// a bar the program's settings coordinator does not run.
platform::Task<BarMediaPickOutcome> pickMedia(const BarController& bar, std::string path);
// One render pass, as the shell asks for one; false when the pass drew nothing.
platform::Task<bool> refresh(const BarController& bar);

// The pointer moved to a point of the screen, as every pointer move reaches the bar.
void movePointer(const BarController& bar, platform::Point screenPoint);
// A press, drag or release of a button, as the bar's click monitor is handed one.
void deliverClick(const BarController& bar, const platform::Event& event);

// What a drag carries, as the drop target reads it off the drag's pasteboard item.
struct DragContents {
    std::vector<std::string> files;
    std::vector<DroppedItemRef> items;
    std::vector<std::string> urls;
};

// A drag over the bar's drop target, at points of its own coordinates. Enter and move answer the
// operation the bar takes the drag with (none: 0).
unsigned dragEnter(const BarController& bar, const DragContents& contents, platform::Point point);
unsigned dragMove(const BarController& bar, const DragContents& contents, platform::Point point);
bool drop(const BarController& bar, const DragContents& contents, platform::Point point);
void dragExit(const BarController& bar);
// The drag ended (dropped or not) at the point, or where the window server could not tell.
void dragEnd(const BarController& bar, std::optional<platform::Point> point);

// The marks an item drag from the bar sets as it starts and clears as it finishes: the item it is
// anchored on (a member's container for a member) and the size of the picture it carries; none
// clears the mark.
void markItemDragAnchor(const BarController& bar, const std::optional<std::string>& identity);
void markItemDragImageSize(const BarController& bar, const std::optional<platform::Size>& size);

// The drag draft, stepped as the drop target's handlers step it while a drag crosses the bar:
// seeded for the dragged item, a draft shown live, committed, its seed's pins put back over a live
// draft, or forgotten.
void seedDragDraft(const BarController& bar, const std::string& dragged);
void applyDragDraftLive(const BarController& bar, const DragDraft& draft);
void commitDragDraft(const BarController& bar);
void restoreDragDraftSeed(const BarController& bar, const DragDraft& live);
void forgetDragDraft(const BarController& bar);

// File items, media, canvas and application verbs

// The first row titled exactly `title` of the menu a right click on the item opens, chosen as a
// click on it chooses it (the menu built afresh, as each right click builds it); false when no
// such row is there or the first such row does nothing.
bool chooseItemMenuRow(const BarController& bar, const ItemFacts& facts, const std::string& title);
// The same for the menu a right click on an application group opens.
bool chooseGroupWindowMenuRow(const BarController& bar, const std::vector<GroupMenuEntry>& entries,
                              const std::string& group, const std::string& title);
// The two alerts a force quit raises, answered as the person answers them: the confirmation
// (true goes on) and the notice that the system refused one (acknowledged).
void answerForceQuitAlerts(const BarController& bar,
                           std::function<bool(const std::string& applicationName)> confirm,
                           std::function<void(const std::string& applicationName)> acknowledge);

// A click of the primary button, without modifiers, on the item's top-level view, performed as
// the release of a press on it performs it: the verb the bar's bindings give that click; false,
// doing nothing, when no view shows the item or no binding answers.
bool clickItem(const BarController& bar, const std::string& identity);
// The files (file URLs) handed to the application as a drop on its item hands them over; true
// when it took every one.
platform::Task<bool> openFilesInApplication(const BarController& bar,
                                            std::vector<std::string> fileURLs,
                                            std::string bundleID);
// The drag of the item started from the centre of its top-level view, as pressing it and moving
// past the drag threshold starts one; false, starting nothing, when no view shows the item.
bool beginItemDrag(const BarController& bar, const std::string& identity);
// The program's hover tower opened on the item's top-level view, as resting the pointer on it
// opens it; false, opening nothing, without the program's tower or a view showing the item.
bool openTower(const BarController& bar, const std::string& identity);
// The tower closed at once, as a click elsewhere closes it.
void dismissTower(const BarController& bar);
// The beside column asked for the tower's entry (none: closed), as resting on a folder row asks
// for it.
void openBesideColumn(const BarController& bar, const std::optional<ItemIdentity>& entry);
// The tower's entry activated, as a click on its cell activates it; false without the program's
// tower or a handler for it.
bool activateTowerEntry(const BarController& bar, const ItemIdentity& entry);
// A drag of a tower cell that began inside the tower ended outside it, as the tower's surfaces
// learn of one: held open while it flew, then let go.
void towerCellDraggedOut(const BarController& bar);
// The item's verb carried out as its menu row or a click carries it out, with no item of the
// caller's; nothing on a bar without verbs.
platform::Task<void> invokeItemVerb(const BarController& bar, std::string verb,
                                    ItemIdentity identity);
// The bar's canvas page reports that it failed to draw (or draws again), as the page's own report
// reaches the bar; nothing on a bar without the program's canvas.
void reportCanvasDrawFailed(const BarController& bar, bool failed);

// Rendering, layout, drag and focus

// The layout the bar's item content still owes run now, as the window runs it before it draws.
void layOutContent(const BarController& bar);
// The bar window brought to the front of the others, as the window manager raises a window the
// user brings forward, so real pointer events at its items reach it.
void raisePanel(const BarController& bar);
// The layout the bar window's content still owes run now, as the window runs it before it draws.
void layOutPanel(const BarController& bar);
// The bar window drawn now with its latest state, as it draws when the window server asks it to.
void displayPanel(const BarController& bar);
// The bar panel revealed at once, as the pointer reaching the screen edge reveals a hidden bar.
void revealPanelAtEdge(const BarController& bar);
// The room past the bar's edge claimed for growing items, as the render pass's motion claims
// it (0 gives it back).
void claimGrowthReserve(const BarController& bar, double reserve);
// One render pass over the items, as a fresh resolution hands them to the render pass; run
// through before it returns.
void renderItems(const BarController& bar, std::vector<SourceItem> items);
// The hover tower of the first top-level item view showing the identity opened, as the pointer
// resting on that item opens it once its dwell elapses; nothing without such a view or without
// the program's hover tower.
void openItemTower(const BarController& bar, std::string_view identity);

// Versions, history, stores and menus

// A configuration applied whole, as a loaded file or an applied version is: the bar takes it on
// later turns, and saves it once it has when `persist`.
void applyConfiguration(const BarController& bar, const PresetEnvelope& envelope, bool persist);
// A shipped preset applied as the preset menu applies one (0 is Berth, 1 Keel, 2 Spar), written
// afterwards when `write`; false when it did not apply.
bool applyShippedPreset(const BarController& bar, int index, bool write);
// Leaving a previewed version without applying it, as the History page's way back does.
void revertVersionPreview(const BarController& bar);
// A configuration file the user picked, loaded as the Load command loads it: reviewed, narrowed
// to the parts `choosing` keeps, applied as one step, saved and kept as a version.
using ConfigurationPartChoice =
    std::function<std::optional<SharedConfigPartSelection>(const SharedConfigImportReview& review)>;
PresetActionResult loadConfigurationFile(const BarController& bar,
                                         const std::filesystem::path& path,
                                         const ConfigurationPartChoice& choosing);
// Configuration bytes loaded whole with every check of a load, as a file the user loads whole
// is once decoded; saved and kept as a version when `persist`. `name` is for the log alone.
PresetActionResult loadConfigurationBytes(const BarController& bar,
                                          const std::vector<std::uint8_t>& bytes,
                                          const std::string& name, bool persist);
// The settings window's reset of the arrangement, or of every setting, as one undoable step.
void resetConfiguration(const BarController& bar, BarResetScope scope);
// The settings window's step back and forward through its undo steps.
void stepBack(const BarController& bar);
void stepForward(const BarController& bar);
// The step back and forward entries of the bar's menu (or of an item's menu), as the menu shows
// them; choosing one (its action) is the user's choice of it. Empty on a bar without the
// program's input router.
std::vector<platform::MenuItem> barStepMenuEntries(const BarController& bar, bool itemMenu);
// The reclaim of stored media no configuration wears, as the launch runs it when the user turned
// it on (nothing while the preference is off).
platform::Task<void> reclaimUnwornMediaAsAtLaunch(const BarController& bar);

// Menus and the keys that reach the bar

// A key press handed to the keyboard access shortcut, as the desktop-wide claim or the global
// monitor hands it one pressed in another application; nothing without the installed shortcut.
void pressKeyboardAccessShortcut(const BarController& bar, const platform::Event& keyDown);
// Focus mode's peek modifier held or let go in another application, and the pointer moved there,
// as the global monitors hand each over; nothing on a bar without Focus mode.
void holdPeekModifierElsewhere(const BarController& bar, bool held);
void movePointerElsewhereForPeek(const BarController& bar, platform::Point screenPoint);

// The open Customize Item window worked as the person works it: a name typed into its name
// field and the field left (its end of editing runs); its tint row's box switched on and a color
// chosen in the row's well; the window closed as its close button closes it. Each does nothing,
// answering false, while no such window is open; the tint answers false too when the well sends
// nothing.
bool enterCustomizeItemName(const BarController& bar, const std::string& name);
bool chooseCustomizeItemTint(const BarController& bar, const CodableColor& tint);
void closeCustomizeItemWindow(const BarController& bar);

// The settings window and the views of its pages

// What a step header a check makes by itself reaches where the window's reaches the bar: what
// the undo steps and the retained versions can do, read on every update, and the acts its
// buttons take.
using StepHeaderReach = SettingsStepActions;

// A rectangle of a picture in pixels, from its top-left corner.
using PixelFrame = SettingsStepHeaderPairReadings::PixelFrame;

// A step header drawn in a frame of a given size, one pixel a point: its pixels, the window
// background colour it was filled with (0xAARRGGBB), and where each step button lies.
using StepHeaderDrawing = SettingsStepHeaderPairReadings::HeaderDrawing;

// What a step header shows now: whether each step button takes clicks, and whether each of Apply
// and Cancel is hidden (its own flag, whatever a window shows).
struct StepHeaderReading {
    bool stepBackEnabled = false;
    bool stepForwardEnabled = false;
    bool applyHidden = true;
    bool cancelHidden = true;
    bool operator==(const StepHeaderReading&) const = default;
};

// Where the settings window a check opens stands: presented on the screen as the program
// presents its own (placed by the window manager, brought to the front), or shown with its
// top-left corner at `origin` in the window system's coordinates, neither raised nor activated.
struct SettingsWindowPlacement {
    bool presented = false;
    platform::Point origin;
};
// The settings window opened over the bar as the program opens its own for the bar's Settings
// command: made once for the bar (a later call shows the same window again) over the pages the
// bar's extensions declare and its settings, which its pages read and write through the bar,
// with the commands the bar declares; every other reach of the window answers as where no program
// serves it (nothing done, nothing read). Its step header steps the bar's undo steps and retained
// versions and follows the bar's undo history, the bar names its undo steps by the window's rows,
// and every key the window leaves untaken is offered to the bar's keymap. False, opening nothing,
// on a bar without a settings port.
bool openSettingsWindow(const BarController& bar, SettingsWindowPlacement placement);
// A key press the program reads as `combo` handed to the bar's open settings window, typing
// `text`, as live input hands one over; false, sending nothing, while no window is open, before
// it has a native window, or when no key reads as the combination.
bool pressKeyInSettingsWindow(const BarController& bar, const KeyCombo& combo,
                              const std::string& text = {});
// A button of the open settings window's step header clicked as a press of the pointer clicks it
// (a hidden or disabled one does nothing); false while no window is open.
enum class SettingsStepButton { back, forward, apply, cancel };
bool clickSettingsStepButton(const BarController& bar, SettingsStepButton button);
// The way back of the open settings window's header taken as a press that reaches its button
// takes it, even while the button shows it unavailable (as a press reaching a button wrongly left
// enabled would); nothing while no window is open.
void takeSettingsStepBackRegardless(const BarController& bar);
// The bar's settings window put away, neither closed nor let go, as the window manager hides a
// window; a later open shows it again. Nothing while none is open.
void hideSettingsWindow(const BarController& bar);
// The bar's settings window closed and let go, as closing it ends it; nothing while none is open.
void closeSettingsWindow(const BarController& bar);

// A step header made over `reach`, standing where no window shows it and held by the check:
// brought up to date as the window brings its own up to date after a change, read and drawn as
// values, and its buttons clicked as a press of the pointer clicks them (a disabled one does
// nothing). Main thread only.
class HeldStepHeader final {
public:
    explicit HeldStepHeader(StepHeaderReach reach);
    ~HeldStepHeader();
    HeldStepHeader(const HeldStepHeader&) = delete;
    HeldStepHeader& operator=(const HeldStepHeader&) = delete;

    void update();
    StepHeaderReading reading() const;
    // The header given the frame (0, 0, width, height) in points on the window's background
    // colour; none when the size is empty or nothing could be drawn.
    std::optional<StepHeaderDrawing> drawing(int width, int height) const;

    void clickStepBack();
    void clickStepForward();
    void clickApply();
    void clickCancel();

private:
    std::unique_ptr<SettingsStepHeaderControls> header_;
};

// The stores

// The entry titled `title` of the menu a row of the Library list opens for the stored file (built
// afresh over the bar, as the settings window builds it), its action run as choosing the entry
// runs it; whether the list answered with its rows, which it does for an entry that acts. False,
// running nothing, without such an entry.
bool chooseLibraryRowMenuEntry(const BarController& bar, const std::string& hash,
                               const std::string& title);

// The storage settings' switch for reclaiming unworn media at each launch, turned as the person
// turns it: written into the defaults the bar's media parts read.
void setAutomaticMediaReclaim(std::shared_ptr<platform::UserDefaults> defaults, bool on);

// The bar's stored arrangement, set as a restored bar state or a loaded configuration sets it:
// the same stores the bar's own edits write (a drop's pin, a reorder's placement, the Customize
// window's look), without the edit that leads there. A check arranges the items it then measures
// with these; none of them renders (a refresh does).
void arrangePlacement(const BarController& bar, const ItemPlacement& placement,
                      std::string_view sourceID, const ItemIdentity& identity,
                      const ContextKey& context);
void arrangePin(const BarController& bar, const ItemIdentity& identity, std::string_view sourceID,
                const ContextKey& context);
void arrangeUnpin(const BarController& bar, const ItemIdentity& identity, std::string_view sourceID,
                  const ContextKey& context);
void arrangeMembership(const BarController& bar, const MembershipOverride& membership,
                       std::string_view sourceID, const ContextKey& context);
void arrangeLook(const BarController& bar, const RenderOverride& look, std::string_view sourceID,
                 const ItemIdentity& identity, const ContextKey& context);
// The stored group record forgotten, as a bar state without it would leave it.
void forgetUserGroupRecord(const BarController& bar, std::string_view identityToken);

// The focused window maximized into the bar's available area as Focus mode maximizes it when an
// application comes forward with maximizing on (its own guards included); nothing without Focus
// mode's window service.
void maximizeFocusedWindowAsFocusMode(const BarController& bar, double widthFraction,
                                      double heightFraction, MaximizeFrame::XAlignment x,
                                      MaximizeFrame::YAlignment y);

// Concealing the canvas and the panel, and the panel's surface

// The bar's canvas page told that the bar is concealed (or shown again), as the bar's presence
// tells it when the panel slides off its edge or is alpha-hidden and when it comes back; nothing
// while the panel wears no canvas page, or on a bar without the program's canvas.
void tellCanvasConcealed(const BarController& bar, bool concealed);

// The ways the bar panel leaves the screen, each taken and undone as the bar's presence takes it:
// withdrawn (ordered out) and shown again; alpha-hidden, as over a full-screen window, and shown
// again; slid off the bar's edge of its screen at once, as the auto-hide slides it, and revealed
// as the pointer reaching that edge reveals it. Nothing without the bar panel.
enum class PanelConcealPath { withdrawn, alphaHidden, slidOffEdge };
void concealPanel(const BarController& bar, PanelConcealPath path);
void revealPanel(const BarController& bar, PanelConcealPath path);

// The panel's outline given the corner shape, as the chrome's apply gives it the shape the
// corner settings make; nothing without the bar panel.
void shapePanelCorners(const BarController& bar, const PanelCornerShape& shape);

// The background surface the bar panel wore before a check swapped it, held by the check to put
// back: it keeps that surface alive while held and gives no way into it. It holds nothing when
// the panel wore no surface, and a hold that put nothing aside puts nothing back.
class HeldBackgroundSurface {
public:
    HeldBackgroundSurface() = default;
    // The swap put the panel's earlier surface (or its lack of one) aside.
    bool holds() const { return taken_; }
    // For the driving port's own definitions alone.
    struct Access;

private:
    std::shared_ptr<platform::View> surface_;
    bool taken_ = false;
};
// The panel's background surface taken off, leaving the panel bare, as an apply that installs
// nothing leaves it; or a canvas the check made (through inspection::makeProgramCanvasPort) worn
// in its place, in a surface view made and shown as the bar makes one for a canvas material.
// Either answers what the panel wore before; both hold nothing, doing nothing, without the bar
// panel, and wearing holds nothing for a null canvas.
HeldBackgroundSurface takeOffBackgroundSurface(const BarController& bar);
HeldBackgroundSurface wearCanvasAsBackground(const BarController& bar,
                                             std::shared_ptr<HostedSurfaceContent> canvas);
// What the panel wore before the swap put back in place of what it wears now.
void putBackBackgroundSurface(const BarController& bar, HeldBackgroundSurface held);

// A bar panel made anew for a check, withdrawn along the edge of the screen's visible frame,
// `thickness` points thick, its display allowed, standing on no bar and held by the check: lent
// as a const panel to the inspection's readings of a panel, tinted as the chrome's apply tints
// the bar's panel, and read as values. Main thread only.
class HeldPanel final {
public:
    HeldPanel(const DockEdge& edge, const ScreenMetrics& screen, double thickness);
    ~HeldPanel();
    HeldPanel(const HeldPanel&) = delete;
    HeldPanel& operator=(const HeldPanel&) = delete;

    const BarPanelSubstrate& panel() const;
    // The tint laid over the panel's surface, its strength from 0 to 1.
    void tint(const CodableColor& color, double strength);
    // The bounds of the panel's content (empty without it), its window's backing scale, the
    // background color of its content's own layer (none without content or a color), and how
    // many views its content holds.
    platform::Rect contentBounds() const;
    double backingScale() const;
    std::optional<platform::SRGBColor> contentBackground() const;
    std::size_t contentSubviewCount() const;

private:
    std::unique_ptr<BarPanelSubstrate> panel_;
};

// The canvas materials and the frame watchdog

// A material pinned over the settings' choice, as an adopted pick pins the file it kept (none:
// the settings decide again); the bar wears it once its material is applied.
void pinMaterial(const BarController& bar, const std::optional<BarMaterial>& material);
// The bar's material applied again, as a change of the materials settings applies it.
void applyBarMaterial(const BarController& bar);
// The canvas frame watchdog's loop stopped, so that only the readings below are taken; and one
// reading taken now, as the loop takes one every interval. Nothing without the program's watchdog.
void stopCanvasWatchdogLoop(const BarController& bar);
platform::Task<void> tickCanvasWatchdog(const BarController& bar);

// The History page's list

// The settings window opened over the bar as openSettingsWindow opens it, its History page's list
// reaching the bar's retained versions as the list of the program's own window reaches them: it
// lists the versions the bar keeps and the running build, previews, applies and leaves a version
// through the bar, offers the parts the window's pages share, and shows again, with the step
// header, each time the bar's preview changes, whatever changed it. A window already open over
// the bar is shown as it stands. False, opening nothing, on a bar without a settings port.
bool openSettingsWindowWithHistory(const BarController& bar, SettingsWindowPlacement placement);
// The History page brought up in the bar's open settings window, as choosing it in the sidebar
// brings it up; false while no window is open or the window has no History page.
bool showSettingsHistoryPage(const BarController& bar);
// A click on the row at `index` of the History list the open window shows, previewing its
// version; false, doing nothing, while the window shows no list or past its rows.
bool clickSettingsHistoryRow(const BarController& bar, int index);
// A click on that list's Apply as a press of the pointer clicks it; false, doing nothing, while
// the window shows no list or its Apply does not take clicks (hidden or disabled itself).
bool clickSettingsHistoryApply(const BarController& bar);

// What a History list a check makes by itself reaches where the window's list reaches the bar:
// the versions it lists, the running build, the shared parts, and preview, commit, revert and the
// version previewed now.
using HistoryListReach = HistoryListView::Controls;
// The reach of the program's own window's list over the bar, held weakly: once the bar is gone it
// lists nothing and previews, commits and reverts nothing.
HistoryListReach barHistoryListReach(const BarController& bar);

// One button of a History list a check holds: its title, and its frame in the list's coordinates
// (origin at the top left, y down).
struct HistoryListButtonReading {
    std::string title;
    platform::Rect frame;
    bool operator==(const HistoryListButtonReading&) const = default;
};
// The list's size as it is laid out now, and its buttons depth first: each subview in order,
// itself when it is a button, then the buttons inside it.
struct HistoryListLayoutReading {
    platform::Size size;
    std::vector<HistoryListButtonReading> buttons;
    bool operator==(const HistoryListLayoutReading&) const = default;
};

// A History list made over `reach`, standing where no window shows it and held by the check: laid
// out at its fitting size or left as made, read as values, drawn, and worked as a person works it
// (a click on a row, a click on Apply). The list ends with the hold or at release(), running its
// own teardown as when its page lets it go, with whatever preview it holds. Main thread only.
class HeldHistoryList final {
public:
    enum class Layout { fitted, asMade };

    HeldHistoryList(HistoryListReach reach, Layout layout);
    ~HeldHistoryList();
    HeldHistoryList(const HeldHistoryList&) = delete;
    HeldHistoryList& operator=(const HeldHistoryList&) = delete;

    // The list is still held (not released).
    bool held() const;
    // The rows it shows now (0 while it shows only its empty label, or once released).
    int rowCount() const;
    // Its picture over the window background colour, as it is laid out now, as PNG; none once
    // released or when nothing could be drawn.
    std::optional<std::vector<std::uint8_t>> picturePNG() const;
    // The list laid out again at its fitting size at (0, 0), its whole tree laid out as a window
    // lays it out before it draws; nothing once released.
    void layOutAtFittingSize();
    // Empty once released.
    HistoryListLayoutReading layoutReading() const;
    // A click on the row at that index; nothing past the rows or once released.
    void clickRow(int index);
    // A click on Apply; false, doing nothing, once released or while its row of buttons is hidden.
    bool clickApply();
    void release();

private:
    std::unique_ptr<HistoryListReadings::HeldList> held_;
};

// The probe kit and the menus.

// The first top-level item view showing the identity given `frame`, as a view the render pass has
// just built anew stands before any pass places it (with no frame at all), while the bar still
// knows where the item should be; false, changing nothing, when no top-level view shows it. No
// act of a user does this alone: it stages the rebuild a pass may make while a drag is on.
bool placeItemViewAsRebuilt(const BarController& bar, const std::string& identity,
                            const platform::Rect& frame);

// The settings window the program opens itself

// The one settings window the program's shell opens for its Settings command, lent to the seam
// by the program's entry as the hooks beside the running bar start: `window` answers it, null
// before the command first opened it or once the shell is gone. The shell keeps holding it and
// the seam asks for it at each call, keeping nothing. While the driving port opened no window
// over the bar, each act and reading of the bar's settings window reaches this one.
using ProgramSettingsWindow = std::function<std::shared_ptr<SettingsSidebarController>()>;
void lendProgramSettingsWindow(const BarController& bar, ProgramSettingsWindow window);
// The bar's settings window brought to the front holding the keyboard focus, the program made
// the active application, as a person bringing it forward makes it (a window manager may refuse;
// the inspection's settingsWindowFront tells); false, doing nothing, while no window is open.
bool bringSettingsWindowToFront(const BarController& bar);

// The keyboard focus given inside the bar's settings window to a part of its sidebar, as a click
// into it gives it: its outline of pages, which takes no typed characters, or its search field;
// false while no window is open.
enum class SettingsSidebarPart { outline, searchField };
bool focusSettingsSidebar(const BarController& bar, SettingsSidebarPart part);
// The bar's settings window's search field emptied as a person clearing it empties it (the
// search runs again for what it holds then); nothing while no window is open.
void clearSettingsSearch(const BarController& bar);
// The record button of the recorder of the command's shortcut on the Shortcuts page of the bar's
// settings window clicked, the recorder reached as a person reaches it: the search for
// "shortcut", the command's result opened, then the control the page rendered for its row; false,
// clicking nothing, while no window is open or when the page renders no recorder for it.
bool clickShortcutRecorder(const BarController& bar, const std::string& commandID);

// The bar's settings window's step header brought up to date as the window brings it up to date
// after a change; nothing while no window is open.
void updateSettingsStepHeader(const BarController& bar);
// The keyboard focus given inside the bar's settings window to its way back, as the window gives
// it to a view (a press of Tab reaching it); whether the button took it, false while no window
// is open.
bool focusSettingsStepBack(const BarController& bar);
// A key the program reads as `combo` pressed and released in the bar's settings window, typing
// `characters`, as live input hands both over (the release reaches the view the press went to
// unless the press moved the focus); false, sending nothing, while no window is open, before it
// has a native window, or when no key reads as the combination.
bool strokeKeyInSettingsWindow(const BarController& bar, const KeyCombo& combo,
                               const std::string& characters);

// Spaces, groups and tower items.

// Adds an item source to the bar, as an extension contributing one does; the bar asks it for its
// items from its next pass on, until the token is disposed. Throws as the bar's source registry
// throws for an identifier already registered.
std::shared_ptr<platform::Disposable> addItemSource(const BarController& bar,
                                                    std::shared_ptr<ItemSource> source);

// Motion glides.

// The top-level item views showing the identities sent to the frames given (the item
// container's coordinates) over `seconds`, as a render pass hands its settled frames to the
// motion step; the views not named keep their frames. Nothing on a bar the program's render
// pass does not draw.
void glideTopLevelItems(const BarController& bar,
                        const std::vector<std::pair<std::string, platform::Rect>>& frames,
                        double seconds);
// The members of the shown group containers brought to their places over `seconds`, each named
// member from the origin given (the bar content's coordinates), as a drop's release hands its
// origins to the motion step after the items' own glide.
void glideMembersFrom(const BarController& bar,
                      const std::vector<std::pair<std::string, platform::Rect>>& origins,
                      double seconds);

// The legibility stage.

// A bar panel made anew for a check's fixture bar, as a HeldPanel is, that the check shows at a
// frame, dresses in a surface and fills with item views of its own making; lent as a const panel
// to the inspection's readings of a panel and read as values. Main thread only.
class StagePanel final {
public:
    StagePanel(const DockEdge& edge, const ScreenMetrics& screen, double thickness);
    ~StagePanel();
    StagePanel(const StagePanel&) = delete;
    StagePanel& operator=(const StagePanel&) = delete;

    const BarPanelSubstrate& panel() const;
    // Orders the panel in and puts the bar's rectangle at `frame` along the bottom edge, not
    // animated; hiding orders it out.
    void showAt(const platform::Rect& frame);
    void hide();
    // The background surface: a self-drawn one whose layer is the colour (a solid), one whose
    // layer shows a picture of `size` filled with the colour (an image), a view the check made (a
    // material's), or none, so the panel shows its own fill.
    void wearSolid(const CodableColor& color);
    void wearImage(const CodableColor& color, platform::Size size);
    void wearView(std::shared_ptr<platform::View> surface);
    void wearNothing();
    // Whether a surface is installed and drawn.
    bool wearsSurface() const;
    // A view the check made put into the panel's content, above what is there; taking one out
    // removes it from whatever holds it.
    void addToContent(std::shared_ptr<platform::View> view);
    // The content lent to `read` for that call; false, calling nothing, without content.
    bool readContent(const std::function<void(const platform::View&)>& read) const;
    // The content's bounds (empty without it) and its window's backing scale.
    platform::Rect contentBounds() const;
    double backingScale() const;
    // The panel's own background pixels under a rectangle of its content, as an item view's
    // legibility pass reads them; none where the panel cannot vouch for them.
    std::optional<platform::Bitmap> backgroundPixels(const platform::Rect& rectInContent) const;
    // The colour of the bar without a surface in the present appearance, and the frames (content
    // coordinates) of the content's views above the surface that draw pixels.
    platform::SRGBColor floorFillColor() const;
    std::vector<platform::Rect> framesAboveBackgroundSurface() const;

private:
    std::unique_ptr<BarPanelSubstrate> panel_;
};

// The panel's frame.

// The bar's rectangle given to the panel as the chrome's apply gives it, at the physical edge of
// the bar's edge and without a glide; nothing without the bar panel.
void applyPanelFrame(const BarController& bar, const platform::Rect& frame);

// Member activation and Space previews.

// What an interaction entered at an item view's resolved interaction point did: the scope the
// input router's resolution gave the view, and the action it ran (none: nothing ran).
struct EnteredInteraction {
    InteractionScope scope = InteractionScope::background;
    std::optional<InteractionAction> action;
};
// The interaction a click or a scroll with an action starts, entered where the input router
// enters it once its hit test has found the view: the view is the first top-level item view
// showing `item`, or, with `member`, the first item view among that view's direct subviews
// showing the member (none, entering nothing, without such a view or without the program's input
// router). The router resolves the view's interaction point for the gesture; the action is the
// one the bar binds to that scope for it, unless `action` names one. With an action, the tower's
// warm period ends, an open tower is dismissed and the action starts once the interaction
// started before it has ended, as the router does; the task ends when it has run.
platform::Task<std::optional<EnteredInteraction>>
enterInteraction(std::shared_ptr<BarController> bar, std::string item,
                 std::optional<std::string> member, InteractionVector vector,
                 std::optional<InteractionAction> action);
// A window of the hover tower activated, as its child activation activates one with no row of
// the tower to go by; false without the program's input router.
bool activateTowerChild(const BarController& bar, const ItemIdentity& identity);

// Render passes that re-apply every item.

// The render pass's memory of what it last drew dropped, so the next pass re-applies every item
// as after a change of what the views are built from; nothing on a bar the program's render
// pass does not draw. No act of a user does this alone: it stages the pass a changed look runs.
void forgetRenderGate(const BarController& bar);

// The panel's material, corners, growth reserve and clipping.

// The installed background surface's fill painted over with `color`, as a stale drawing stands
// until the material's next update replaces it. No act of a user does this alone: it marks the
// surface so a check can tell whether an apply reached its realizer. Nothing without a surface.
void markInstalledSurfaceFill(const BarController& bar, const platform::SRGBColor& color);
// An installed extension switched off or on, as the Extensions page's switch turns it (a built-in
// feature switched on again registers fresh contributions under its old names); nothing on a bar
// without a settings port.
void setExtensionEnabled(const BarController& bar, const std::string& extensionID, bool enabled);
// A bar panel made anew for a check along the edge of the screen, `thickness` points thick and
// grown `reserve` points past its edge for growing items, shown with its display allowed and
// standing on no bar, held by the check: it wears a plain self-drawn surface of one color and
// plain item views of another at frames of its item container. Lent as a const panel to the
// inspection's readings of a panel. Main thread only.
class HeldGrownPanel final {
public:
    HeldGrownPanel(const DockEdge& edge, const ScreenMetrics& screen, double thickness,
                   double reserve);
    ~HeldGrownPanel();
    HeldGrownPanel(const HeldGrownPanel&) = delete;
    HeldGrownPanel& operator=(const HeldGrownPanel&) = delete;

    const BarPanelSubstrate& panel() const;
    // The surface worn and the items laid in; false, laying nothing in, without an item
    // container.
    bool wear(const platform::SRGBColor& surface, const std::vector<platform::Rect>& items,
              const platform::SRGBColor& itemColor);
    // The bounds of the panel's content; empty without it.
    platform::Rect contentBounds() const;
    // The panel's growth reserve set to `reserve`, as the render pass claims or releases it.
    void setGrowthReserve(double reserve);

private:
    std::unique_ptr<BarPanelSubstrate> panel_;
};
// A plain mark placed at `frame` of the content of the first top-level item view showing the
// identity (its content view's coordinates), as a badge stands over its item, until
// `removeContentMarks` takes every such mark of that item away. No act of a user does this alone:
// it stands in for a badge whose overhang a check knows. False without the view.
bool addContentMark(const BarController& bar, const std::string& identity,
                    const platform::Rect& frame);
void removeContentMarks(const BarController& bar, const std::string& identity);

// The bar panel's surface as the surface opacity check changes it.

// The installed self-drawn surface view's fill set to `fill` and the view installed again, so the
// panel takes its opacity decision anew as a material's update installing its surface makes it;
// nothing without such a surface.
void refillInstalledSurface(const BarController& bar, const platform::SRGBColor& fill);
// A self-drawn surface view the check makes, worn as the panel's background: filled with `fill`
// when given, showing the system symbol `symbol` over its whole area (aspect fill) when given.
// Answers what the panel wore before; holds nothing, doing nothing, without the bar panel.
HeldBackgroundSurface wearSelfDrawnSurface(const BarController& bar,
                                           std::optional<platform::SRGBColor> fill,
                                           std::optional<std::string> symbol);
// The panel's surface opacity (0 to 1) set directly, as the chrome's apply sets it from the
// opacity setting; nothing without the bar panel.
void setPanelSurfaceOpacity(const BarController& bar, double opacity);

// Destinations of the settings window shown in turn.

// The destination `destinationID` shown in the bar's open settings window, as choosing its row
// in the sidebar shows it; false, showing nothing, while no window is open or when its model
// knows no such destination or renders none for it.
bool showSettingsDestination(const BarController& bar, const std::string& destinationID);

// The settings window searched by a check.

} // namespace driving
namespace inspection {
class SearchedSettingsWindow;
} // namespace inspection
namespace driving {

// Acts on a settings window a check made (inspection::searchedSettingsWindow), each as a user's
// own act reaches the window, its tree laid out again after; nothing on an empty handle.
// The query typed into the sidebar's search field (a text already there searched again).
void typeSettingsSearch(const inspection::SearchedSettingsWindow& window, const std::string& query);
// The result at `index` opened, as opening it from the list opens it: its page selected in the
// sidebar and shown, the page brought to the result's control; nothing past the results.
void openSettingsSearchResult(const inspection::SearchedSettingsWindow& window, std::size_t index);
// That row of the result list selected alone and clicked at its middle with the primary button;
// false, clicking nothing, when there is no such row or it has no place in the list.
bool clickSettingsSearchResult(const inspection::SearchedSettingsWindow& window, std::size_t row);
// A key pressed without modifiers in the search field or in the result list.
enum class SettingsSearchKey { down, returnKey, escape };
void pressSettingsSearchFieldKey(const inspection::SearchedSettingsWindow& window,
                                 SettingsSearchKey key);
void pressSettingsSearchResultsKey(const inspection::SearchedSettingsWindow& window,
                                   SettingsSearchKey key);
// The page of that destination shown in the window's pane, as the window shows a page it is sent
// to (the sidebar's selection stays where it was); nothing when the model has no such page.
void showSettingsDestination(const inspection::SearchedSettingsWindow& window,
                             const std::string& destinationID);

// Presence after a desktop change.

// The presence brought in line with the desktop now on screen, as the render pass after a
// desktop change brings it: applied again when the context or its mode changed since the last
// apply; nothing on a bar the program's chrome coordinator does not run.
void reapplyPresenceAfterDesktopChange(const BarController& bar);

// The configuration panels' modals, recorded.
//
// Before the bar is built: `services` gets configuration panels that record every alert, save
// panel and open panel the bar asks them to show and answer without showing a window (an alert
// its first button, a save or open panel cancelled). The reader answers every modal asked for
// so far, in order: "alert", "save" or "open".
std::function<std::vector<std::string>()>
recordConfigurationPanelModals(BarControllerServices& services);

// Saving and loading shared configuration files.
//
// The live configuration written to `path` as the save control writes a shared file: narrowed
// to the selection's checked parts, under `words`; true when the file was written.
bool saveConfigurationFile(const BarController& bar, const std::filesystem::path& path,
                           const SharedConfigPartSelection& selection,
                           const SharedConfigAuthorWords& words);
// The configuration and the bar state saved now, as the bar saves them after a change.
void saveConfigurationNow(const BarController& bar);
// The live configuration kept as an automatic version, as the bar keeps one after a change
// (one equal to the newest is skipped); the version kept, none when none was.
std::optional<HistoryEntry> keepVersionNow(const BarController& bar);

// Saving the configuration as a shared file.

// The live configuration written to `path` as the save command writes a shared file with every
// part of the settings checked and this computer's own words; true when it was written.
bool exportConfiguration(const BarController& bar, const std::filesystem::path& path);

// Extensions installed and removed.

// An extension installed while the bar runs, loaded by the bar's own loader as one found in the
// Extensions folder is; none on a bar without a loader.
std::optional<ActivationStatus> installExtension(const BarController& bar,
                                                 const ExtensionCandidate& candidate);
// An installed extension removed, every contribution of it withdrawn; false when its manifest
// does not let the user disable it, or the bar has no loader.
bool removeExtension(const BarController& bar, const std::string& id);

// Saving a shared file through the part offer.
//
// What the Save command's part offer and save panel came to: the offer made as the command makes
// it, `typed` entered into its three fields as typing would (none: the fields left as they open),
// the save panel made around it and never shown, its file name replaced by `fileName` when one is
// given, and the live configuration written under the name the panel then holds, inside `folder`,
// narrowed to `selection`, with the words the offer then holds. None without the program's preset
// coordinator.
struct PartOfferSave {
    // The name, author and description fields as the offer opened.
    std::vector<std::string> fieldsAtOpen;
    // The words the offer held when the file was written.
    SharedConfigAuthorWords offerWords;
    // The panel's accessory is the offer's own view, not a copy or a surface of its own.
    bool panelCarriesOffer = false;
    // The file name the panel proposed before any renaming, and the one it held at the save.
    std::string proposedFileName;
    std::string savedFileName;
    bool written = false;
};
std::optional<PartOfferSave>
saveThroughPartOffer(const BarController& bar, const std::filesystem::path& folder,
                     const std::optional<SharedConfigAuthorWords>& typed,
                     const std::optional<std::string>& fileName,
                     const SharedConfigPartSelection& selection);

// A stored arrangement put back.

// The pins, membership edits, looks and item preferences of a stored bar state put into the
// bar's override stores, as the launch seeds them from the stored state (user groups are not
// touched).
void restoreStoredArrangement(const BarController& bar, const BarState& state);

// Extensions loaded into the bar's process and withdrawn.

// An extension without an image loaded by the bar's own loader, as the bar loads a built-in one
// at start: its contributions register with the bar's registries. The status the loader gives;
// failedToLoad on a bar without a loader.
ActivationStatus loadExtensionInProcess(const BarController& bar,
                                        const ExtensionCandidate& candidate);
// The loaded extension withdrawn by the bar's loader, every contribution it registered going
// with it; false when the loader holds no active extension of that identifier.
bool withdrawExtension(const BarController& bar, const std::string& extensionID);

// Shortcut capture controls of the settings window.
// The clear button of the recorder of the command's shortcut on the Shortcuts page of the bar's
// settings window clicked, the recorder reached as clickShortcutRecorder reaches it; false,
// clicking nothing, while no window is open or when the page renders no recorder for it.
bool clickShortcutClear(const BarController& bar, const std::string& commandID);

// Live clicks on the settings search results.

// A searched settings window (inspection::searchedSettingsWindow) put on the screen as the
// program presents its settings window: its step header brought up to date, centred on its
// screen, shown, raised and made the active window, then raised and made active once more;
// nothing on an empty handle.
void presentSearchedSettingsWindow(const inspection::SearchedSettingsWindow& window);
// The result list scrolled so that the row shows, as the list scrolls to a row it is sent to;
// false, scrolling nothing, on an empty handle or past the results.
bool scrollSettingsSearchResultIntoView(const inspection::SearchedSettingsWindow& window,
                                        std::size_t row);
// The searched window closed as its close button closes it; the handle still holds it.
void closeSearchedSettingsWindow(const inspection::SearchedSettingsWindow& window);

// The shared-file explanation on the General page.
// The General page's explanation toggle, made as explainSharedFileControlChecked makes it over
// `defaults`, clicked once as a person clicks it; whether it shows checked afterwards, none,
// clicking nothing, when the page makes no checkbox for it.
std::optional<bool> clickExplainSharedFileControl(std::shared_ptr<platform::UserDefaults> defaults);

// The theme reading of what lies under the bar.

// The bar's reading of the colors behind its strip started (made first when it is not yet), as
// the items' first look at a backdrop the panel cannot draw itself starts it; a reader that
// polls already goes on. Nothing on a bar without the program's render pass.
void startSurfaceCompositeReading(const BarController& bar);

// The cap on retained versions.
// The number of automatic versions the bar keeps set, as the History settings' control sets it:
// stored in the defaults the bar reads it from, so its next version keeps at most that many.
// Nothing on a bar without defaults.
void setHistoryRetentionCap(const BarController& bar, std::int64_t cap);

// The review-detail choice on the General page.
// The General page's "Start each review with" pop-up, made as the settings window makes it over
// `defaults` (it reads and writes the review-detail preference kept there), its entry at `index`
// chosen as a person picks it; the pop-up's entry titles in order. None, choosing nothing, when
// the page makes no pop-up for it; an index the pop-up lacks chooses nothing.
std::optional<std::vector<std::string>>
chooseImportReviewDetailEntry(std::shared_ptr<platform::UserDefaults> defaults, int index);

} // namespace driving

} // namespace vorlane
