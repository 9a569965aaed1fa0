// The few steps a check takes inside a running bar that no act of a user takes: a coordinator's
// own step run on its own, where what the check measures is that step itself (what one pass over
// given items measures, what a panel draws with a band claimed and no item lifted, what the
// watchdog's one reading decides). They stand apart from the driving port, whose every act enters
// where a user's act enters, and each says why no act can stand in for it. Main thread only; on a
// bar the program's makers did not make, each does nothing.
#pragma once

#include "Engine/Configuration/PresetOverrideRecords.h"
#include "Engine/Resolution/SourceItem.h"
#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Sources/Composition/DragDraft.h"

#include <string>
#include <utility>
#include <vector>

namespace vorlane {

class BarController;
struct DockEdge;

namespace staging {

// One render pass over the given items, run through before it returns. The item sources never
// produce these items and nothing waits in between, so every leaf the pass measures is the pass's
// own: a check of what the pass re-measures cannot let a refresh choose the items or the moment.
void renderItems(BarController& bar, std::vector<SourceItem> items);

// The bar docked at `edge` as the chrome's apply docks it before it lays the bar out, nothing else
// moved: the next pass measures for that edge. Choosing another edge in the settings window also
// reloads the chrome, moves the panel and asks for a pass over the sources' items on later turns,
// so a check of what a changed measuring context alone re-measures docks the bar here.
void dockBarAtEdge(BarController& bar, const DockEdge& edge);

// The render pass's memory of what it last drew dropped, so the next pass re-applies every item.
// A changed look does this among other changes; a check that times or measures the full pass
// wants that pass alone, with nothing else changed.
void forgetRenderGate(BarController& bar);

// The room past the bar's edge claimed for growing items (0 gives it back), as the render pass's
// motion claims it for a lifted item. A hover claims it only together with a lift and gives it
// back with the lift, so a band with no item lifted, or a lift with no band, exists only here.
void claimGrowthReserve(BarController& bar, double reserve);

// The bar window drawn now with its latest state (its tree laid out first), as it draws when the
// window server asks it to. When that request comes is the window server's choice, so a check that
// reads the drawn panel or its laid-out tracker right after a change draws it here first.
void displayPanel(BarController& bar);

// The bar's rectangle given to the panel as the chrome's apply gives it, at the physical edge of
// the bar's edge and without a glide. Every setting that changes the rectangle also changes what
// is drawn in it; a check that the shadow follows the outline alone changes the rectangle alone.
void applyPanelFrame(BarController& bar, const platform::Rect& frame);

// The installed background surface's fill painted over with `color`, as a stale drawing stands
// until the material's next update replaces it: a mark on the surface, so a check can tell
// whether an apply reached its realizer. Nothing without a surface.
void markInstalledSurfaceFill(BarController& bar, const platform::SRGBColor& color);

// One reading of the canvas frame watchdog taken now, as its loop takes one every interval; the
// check stops the loop first and drives the readings itself, as a test clock would.
platform::Task<void> tickCanvasWatchdog(BarController& bar);

// The first top-level item view showing the identity given `frame`, as a view the render pass has
// just built anew stands before any pass places it, while the bar still knows where the item
// should be; false, changing nothing, when no top-level view shows it. A rebuild while a drag is
// on is the pass's own choice; this stages one at the moment the check needs it.
bool placeItemViewAsRebuilt(BarController& bar, const std::string& identity,
                            const platform::Rect& frame);

// The top-level item views showing the identities sent to the frames given (the item container's
// coordinates) over `seconds`, as a render pass hands its settled frames to the motion step; the
// views not named keep their frames. A check of the motion step's glide itself gives it targets a
// pass would never settle on, so that the glide alone moves the views.
void glideTopLevelItems(BarController& bar,
                        const std::vector<std::pair<std::string, platform::Rect>>& frames,
                        double seconds);

// The drag session's draft stepped on its own, as the drop target's handlers step it while a
// drag crosses the bar: seeded for the dragged item, a draft shown live, committed, its seed's
// pins put back over a live draft, or forgotten. The pointer's path decides which draft a drag
// makes; a check of what the draft's own steps leave behind names the draft itself.
void seedDragDraft(BarController& bar, const std::string& dragged);
void applyDragDraftLive(BarController& bar, const DragDraft& draft);
void commitDragDraft(BarController& bar);
void restoreDragDraftSeed(BarController& bar, const DragDraft& live);
void forgetDragDraft(BarController& bar);

// Override records of made-up identities put into a running bar's stores outside any act. The
// checks that search the bar's files and steps for such identities (the storage split, the
// damaged store, the configuration recovery, the step commands' resets, the bar's store
// gestures) need the records to arrive between two launches over the same stores, or between two
// steps of one run: the tokens name nothing any source offers, so no drop, menu row or window
// control can make them, and a stored file holds them only before a bar starts; and a real
// folder's pin put back on a fixture bar that takes no dropped folder back. Applied in
// order, placements, then membership edits (each replacing the source's edit in its scope), then
// looks; a later record under the same key replaces an earlier one. Nothing renders (a refresh
// does) and nothing is saved (the bar's next save does).
struct PlantedOverrides {
    std::vector<PresetOverride> placements;
    std::vector<MembershipOverrideRecord> memberships;
    std::vector<PresetRenderOverride> looks;
};
void plantOverrides(BarController& bar, const PlantedOverrides& records);

} // namespace staging

} // namespace vorlane
