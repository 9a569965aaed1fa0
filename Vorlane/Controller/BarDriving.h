// The acts a check performs on a running bar that a user could perform, each entering the bar
// where the user's own act enters it: a drag over the bar handed to its drop target as the window
// server hands one over, the start and end of an item drag as the drag source marks them. Main
// thread only; on a bar the program's makers did not make, each does nothing (and answers no
// operation, or false).
#pragma once

#include "Engine/Resolution/DroppedItemRef.h"
#include "Engine/Resolution/SourceItem.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Events.h"
#include "Sources/Composition/DragDraft.h"
#include "Vorlane/Background/MediaPick.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

class BarController;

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

// Rendering, layout, drag and focus

// The layout the bar's item content still owes run now, as the window runs it before it draws.
void layOutContent(const BarController& bar);
// The bar window brought to the front of the others, as the window manager raises a window the
// user brings forward, so real pointer events at its items reach it.
void raisePanel(const BarController& bar);
// The layout the bar window's content still owes run now, as the window runs it before it draws.
void layOutPanel(const BarController& bar);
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

} // namespace driving

} // namespace vorlane
