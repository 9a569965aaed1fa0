// The acts a check performs on a running bar that a user could perform, each entering the bar
// where the user's own act enters it: a drag over the bar handed to its drop target as the window
// server hands one over, the start and end of an item drag as the drag source marks them. Main
// thread only; on a bar the program's makers did not make, each does nothing (and answers no
// operation, or false).
#pragma once

#include "Engine/Configuration/PresetEnvelope.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Resolution/DroppedItemRef.h"
#include "Engine/Resolution/SourceItem.h"
#include "Hosting/History/HistoryPage.h"
#include "Hosting/Interaction/KeyCombo.h"
#include "Hosting/Settings/BarRestorePoint.h"
#include "Hosting/Settings/SettingsStepPresentation.h"
#include "Hosting/SharedConfiguration/SharedConfigImportReview.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Menus.h"
#include "Sources/Composition/DragDraft.h"
#include "Sources/Grouping/GroupContextMenu.h"
#include "Vorlane/Background/MediaPick.h"
#include "Vorlane/Presets/PresetActionResult.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderPairReadings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

class BarController;
class SettingsSidebarController;
class SettingsStepHeaderControls;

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

} // namespace driving

} // namespace vorlane
