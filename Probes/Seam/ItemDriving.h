// The acts a check performs on a running bar's items as a user would: the pointer moved and
// clicked, a drag over the bar handed to its drop target as the window server hands one over,
// the start and end of an item drag as the drag source marks them, the rows of the menus the bar
// builds chosen, the tower opened and its entries used, the keys that reach the bar. Main thread
// only; on a bar the program's makers did not make, each does nothing (and answers no operation,
// or false).
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Engine/Look/RenderOverride.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Resolution/DroppedItemRef.h"
#include "Engine/Resolution/ItemSource.h"
#include "Hosting/Interaction/InteractionBindings.h"
#include "Hosting/Interaction/KeyCombo.h"
#include "Hosting/Services/MaximizeFrame.h"
#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Events.h"
#include "Sources/Composition/DragDraft.h"
#include "Sources/Grouping/GroupContextMenu.h"
#include "Vorlane/Controller/BarControllerServices.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {

class BarController;

namespace driving {

// The pointer moved to a point of the screen, as every pointer move reaches the bar.
void movePointer(BarController& bar, platform::Point screenPoint);
// A press, drag or release of a button, as the bar's click monitor is handed one.
void deliverClick(BarController& bar, const platform::Event& event);

// What a drag carries, written on the drag's pasteboard item as a drag source writes it (the
// files, then the other URLs; the first bar item alone) for the drop target to read off.
struct DragContents {
    std::vector<std::string> files;
    std::vector<DroppedItemRef> items;
    std::vector<std::string> urls;
};

// A drag over the bar's drop target, handed to it through its dragging calls as the window hands
// a drag over, at points of the target's own coordinates. Enter and move answer the operation the
// bar takes the drag with (none: 0; a drag carrying nothing is taken with none).
unsigned dragEnter(BarController& bar, const DragContents& contents, platform::Point point);
unsigned dragMove(BarController& bar, const DragContents& contents, platform::Point point);
bool drop(BarController& bar, const DragContents& contents, platform::Point point);
void dragExit(BarController& bar);
// The drag ended (dropped or not) at the point, or where the window server could not tell.
void dragEnd(BarController& bar, std::optional<platform::Point> point);

// The marks an item drag from the bar sets as it starts and clears as it finishes: the item it is
// anchored on (a member's container for a member) and the size of the picture it carries; none
// clears the mark.
void markItemDragAnchor(BarController& bar, const std::optional<std::string>& identity);
void markItemDragImageSize(BarController& bar, const std::optional<platform::Size>& size);

// The first row titled exactly `title` of the menu a right click on the item opens, chosen as a
// click on it chooses it (the menu built afresh, as each right click builds it); false when no
// such row is there or the first such row does nothing.
bool chooseItemMenuRow(BarController& bar, const ItemFacts& facts, const std::string& title);
// The same for the item a top-level item view draws, with what a right click on that view knows
// of it; false too when no such view is drawn.
bool chooseDrawnItemMenuRow(BarController& bar, const std::string& identity,
                            const std::string& title);
// The same for the menu a right click on an application group opens.
bool chooseGroupWindowMenuRow(BarController& bar, const std::vector<GroupMenuEntry>& entries,
                              const std::string& group, const std::string& title);
// The two alerts a force quit raises, answered as the person answers them: the confirmation
// (true goes on) and the notice that the system refused one (acknowledged).
void answerForceQuitAlerts(BarController& bar,
                           std::function<bool(const std::string& applicationName)> confirm,
                           std::function<void(const std::string& applicationName)> acknowledge);

// A click of the primary button, without modifiers, on the item's top-level view, performed as
// the release of a press on it performs it: the verb the bar's bindings give that click; false,
// doing nothing, when no view shows the item or no binding answers.
bool clickItem(BarController& bar, const std::string& identity);
// The files (file URLs) handed to the application as a drop on its item hands them over; true
// when it took every one.
platform::Task<bool> openFilesInApplication(BarController& bar, std::vector<std::string> fileURLs,
                                            std::string bundleID);
// The drag of the item started from the centre of its top-level view, as pressing it and moving
// past the drag threshold starts one; false, starting nothing, when no view shows the item.
bool beginItemDrag(BarController& bar, const std::string& identity);
// The program's hover tower opened on the item's top-level view, as resting the pointer on it
// opens it; false, opening nothing, without the program's tower or a view showing the item.
bool openTower(BarController& bar, const std::string& identity);
// The tower closed at once, as a click elsewhere closes it.
void dismissTower(BarController& bar);
// The beside column asked for the tower's entry (none: closed), as resting on a folder row asks
// for it.
void openBesideColumn(BarController& bar, const std::optional<ItemIdentity>& entry);
// The tower's entry activated, as a click on its cell activates it; false without the program's
// tower or a handler for it.
bool activateTowerEntry(BarController& bar, const ItemIdentity& entry);
// A drag of a tower cell that began inside the tower ended outside it, as the tower's surfaces
// learn of one: held open while it flew, then let go.
void towerCellDraggedOut(BarController& bar);
// The item's verb carried out as its menu row or a click carries it out, with no item of the
// caller's; nothing on a bar without verbs.
platform::Task<void> invokeItemVerb(BarController& bar, std::string verb, ItemIdentity identity);
// The bar's canvas page reports that it failed to draw (or draws again), as the page's own report
// reaches the bar; nothing on a bar without the program's canvas.
void reportCanvasDrawFailed(BarController& bar, bool failed);

// A key press handed to the keyboard access shortcut, as the desktop-wide claim or the global
// monitor hands it one pressed in another application; nothing without the installed shortcut.
void pressKeyboardAccessShortcut(BarController& bar, const platform::Event& keyDown);
// Focus mode's peek modifier held or let go in another application, and the pointer moved there,
// as the global monitors hand each over; nothing on a bar without Focus mode.
void holdPeekModifierElsewhere(BarController& bar, bool held);
void movePointerElsewhereForPeek(BarController& bar, platform::Point screenPoint);

// Adds an item source to the bar, as an extension contributing one does; the bar asks it for its
// items from its next pass on, until the token is disposed. Throws as the bar's source registry
// throws for an identifier already registered.
std::shared_ptr<platform::Disposable> addItemSource(BarController& bar,
                                                    std::shared_ptr<ItemSource> source);

// The members of the shown group containers brought to their places over `seconds`, each named
// member from the origin given (the bar content's coordinates), as a drop's release hands its
// origins to the motion step after the items' own glide.
void glideMembersFrom(BarController& bar,
                      const std::vector<std::pair<std::string, platform::Rect>>& origins,
                      double seconds);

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
bool activateTowerChild(BarController& bar, const ItemIdentity& identity);

} // namespace driving

} // namespace vorlane
