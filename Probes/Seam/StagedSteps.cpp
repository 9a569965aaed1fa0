// The steps no act of a user takes, each reached through the program's own parts.
#include "Probes/Seam/StagedSteps.h"

#include "Engine/Geometry/BarGeometry.h"
#include "Engine/Layout/DockEdge.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Seam/BarSeamParts.h"
#include "Vorlane/Background/BarBackground.h"
#include "Vorlane/Background/BarBackgroundSurfaceView.h"
#include "Vorlane/Background/CanvasWatchdog.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/ControllerPorts.h"
#include "Vorlane/Drag/DragDraftOperations.h"
#include "Vorlane/Drag/DragSession.h"
#include "Vorlane/Input/DragGeometry.h"
#include "Vorlane/Input/InputRouterParts.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/RenderPassParts.h"
#include "Vorlane/Render/RenderPorts.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"
#include "Vorlane/Wiring/ProgramSettingsParts.h"

#include <memory>

namespace vorlane::staging {

namespace {

// Runs one step on the drag session's draft operations, reached through the bar's input router,
// and does nothing when either is absent. The step is called before this returns and is not kept,
// which is what lets the callers below pass lambdas that capture their arguments by reference.
template <class Step> void stepDraft(BarController& bar, const Step& step) {
    if (const auto router = seam::routerOf(bar)) {
        if (auto operations = router->dragGeometry().draftOperations()) {
            step(*operations);
        }
    }
}

// The watchdog is held until its reading ends.
platform::Task<void> readingOf(std::shared_ptr<CanvasWatchdog> watchdog) {
    // With no watchdog the task simply completes, having taken no reading.
    if (watchdog) {
        co_await watchdog->tick();
    }
}

} // namespace

// The items are consumed by the pass. Call forgetRenderGate first when the pass must re-apply
// items that have not changed since the last one.
void renderItems(BarController& bar, std::vector<SourceItem> items) {
    platform::assertMainThread("staging.renderItems");
    if (const auto render = seam::renderOf(bar)) {
        render->renderItems(std::move(items));
    }
}

void forgetRenderGate(BarController& bar) {
    platform::assertMainThread("staging.forgetRenderGate");
    if (const auto& render = bar.renderCoordinator()) {
        render->invalidateRenderGate();
    }
}

void claimGrowthReserve(BarController& bar, double reserve) {
    platform::assertMainThread("staging.claimGrowthReserve");
    if (const auto panel = seam::panelOf(bar)) {
        panel->setGrowthReserve(reserve);
    }
}

void displayPanel(BarController& bar) {
    platform::assertMainThread("staging.displayPanel");
    if (const auto panel = seam::panelOf(bar)) {
        panel->panel().display();
    }
}

void applyPanelFrame(BarController& bar, const platform::Rect& frame) {
    platform::assertMainThread("staging.applyPanelFrame");
    // The edge is read from the bar at this moment. To give the panel a frame for another edge,
    // dock the bar with dockBarAtEdge before this call, or the frame is applied at the old one.
    if (const auto panel = seam::panelOf(bar)) {
        (void)panel->applyChromeFrame(frame, BarGeometry::physicalEdge(bar.edge()), false);
    }
}

void markInstalledSurfaceFill(BarController& bar, const platform::SRGBColor& color) {
    platform::assertMainThread("staging.markInstalledSurfaceFill");
    // The parts hold the program settings weakly, so the lock can come back empty. The local
    // pointer then keeps the settings alive until the fill is painted.
    const auto settings = seam::partsOf(bar).programSettings.lock();
    const auto background = settings ? settings->background() : nullptr;
    // The conditional yields a temporary, and binding it to the reference extends its life through
    // the body of the if.
    if (const auto& surface = background ? background->installedSurface() : nullptr) {
        surface->setFill(color);
    }
}

platform::Task<void> tickCanvasWatchdog(BarController& bar) {
    platform::assertMainThread("staging.tickCanvasWatchdog");
    const auto settings = seam::partsOf(bar).programSettings.lock();
    // The lock on the settings ends when this function returns, so the task is handed the watchdog
    // itself and can finish its reading without them.
    return readingOf(settings ? settings->watchdog() : nullptr);
}

bool placeItemViewAsRebuilt(BarController& bar, const std::string& identity,
                            const platform::Rect& frame) {
    platform::assertMainThread("staging.placeItemViewAsRebuilt");
    const auto render = seam::renderOf(bar);
    if (!render) {
        return false;
    }
    for (const auto& view : render->itemViews()) {
        // Tokens are compared as text, and the walk stops at the first match. If two top-level
        // views show the same token, the second keeps its frame.
        if (view->identity().token == identity) {
            view->setFrame(frame);
            return true;
        }
    }
    return false;
}

void glideTopLevelItems(BarController& bar,
                        const std::vector<std::pair<std::string, platform::Rect>>& frames,
                        double seconds) {
    platform::assertMainThread("staging.glideTopLevelItems");
    const auto render = seam::renderOf(bar);
    if (!render) {
        return;
    }
    // The text tokens are keyed as identities first, the form in which the render side looks its
    // views up.
    render->glideTopLevelItems(seam::framesByIdentity(frames), seconds);
}

void seedDragDraft(BarController& bar, const std::string& dragged) {
    platform::assertMainThread("staging.seedDragDraft");
    // The bare token becomes an identity without a check that the bar shows such an item.
    stepDraft(bar, [&](drag::DragDraftOperations& ops) { ops.seedDraft(ItemIdentity{dragged}); });
}

void applyDragDraftLive(BarController& bar, const DragDraft& draft) {
    platform::assertMainThread("staging.applyDragDraftLive");
    stepDraft(bar, [&](drag::DragDraftOperations& ops) { ops.applyDraftLive(draft); });
}

void commitDragDraft(BarController& bar) {
    platform::assertMainThread("staging.commitDragDraft");
    stepDraft(bar, [](drag::DragDraftOperations& ops) { ops.commitDraft(); });
}

void restoreDragDraftSeed(BarController& bar, const DragDraft& live) {
    platform::assertMainThread("staging.restoreDragDraftSeed");
    stepDraft(bar, [&](drag::DragDraftOperations& ops) { ops.restoreSeedPins(live); });
}

void forgetDragDraft(BarController& bar) {
    platform::assertMainThread("staging.forgetDragDraft");
    // This goes to the drag session and not through stepDraft, so the draft state is reset even
    // when the router has no draft operations to offer.
    if (const auto router = seam::routerOf(bar)) {
        router->dragSession().resetDraftState();
    }
}

void dockBarAtEdge(BarController& bar, const DockEdge& edge) {
    platform::assertMainThread("staging.dockBarAtEdge");
    // The chrome's own entry: what its port docks the bar through.
    bar.setEdge(edge);
}

// The three stores are independent: one that is absent skips its own records while the others are
// still filled. A bar with no membership store, for example, still takes the placements and the
// looks. The order matters within each list, where a later record wins over an earlier one with
// the same key.
void plantOverrides(BarController& bar, const PlantedOverrides& records) {
    platform::assertMainThread("staging.plantOverrides");
    const auto& readout = seam::readoutOf(bar);
    if (const auto& resolution = readout.resolution) {
        for (const auto& record : records.placements) {
            resolution->overrides().setPlacement(record.placement.placement, record.sourceID,
                                                 record.identity, record.context);
        }
    }
    // Membership is keyed by source and context, with no item identity, and each record builds a
    // fresh value that replaces the whole edit. Two records for the same source and context, the
    // first adding A and the second removing B, leave only the removal of B; to keep both, put
    // them in one record.
    if (const auto& membership = readout.membership) {
        for (const auto& record : records.memberships) {
            MembershipOverride value;
            value.added = record.added;
            value.removed.insert(record.removed.begin(), record.removed.end());
            membership->seedMembership(value, record.sourceID, record.context);
        }
    }
    // Looks are keyed like placements, by source, identity and context, so several items of one
    // source can each hold their own.
    if (const auto& looks = readout.renderOverrides) {
        for (const auto& record : records.looks) {
            looks->setRender(record.render, record.sourceID, record.identity, record.context);
        }
    }
}

} // namespace vorlane::staging
