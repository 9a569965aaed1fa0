// What the render coordination reaches outside itself: the bar panel, the chrome coordinator, the
// drag state of input routing, the hover tower, the keyboard focus cursor and the bar controller.
// Each is a small interface, so the coordinator runs (and is tested) before those objects exist.
#pragma once

#include "Engine/Geometry/ScreenMetrics.h"
#include "Engine/Layout/CompactionPipeline.h"
#include "Engine/Layout/DockEdge.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Surface/PanelConcealment.h"
#include "Engine/Surface/PanelCornerShape.h"
#include "Hosting/Interaction/DragComposer.h"
#include "Hosting/Interaction/DragMachine.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vorlane {

class BoxItemView;
class CompactionStrategyRegistry;

// The bar panel: its item container (where item views live), its content view and frame.
class BarPanelSubstratePort {
public:
    virtual ~BarPanelSubstratePort() = default;
    virtual std::shared_ptr<platform::View> itemContainerView() const = 0;
    virtual std::shared_ptr<platform::View> contentContainerView() const = 0;
    // The frame the panel is going to, else its window's frame.
    virtual platform::Rect currentFrame() const = 0;
    virtual void setContainerAccessibilityChildren(
        const std::vector<std::shared_ptr<platform::View>>& children) = 0;
    // Draws what changed now, when the panel has a window; nothing otherwise.
    virtual void displayIfNeeded() = 0;
    // How far the panel is grown across the bar so that gliding, lifted or overhanging content
    // is not cut off; a panel that cannot grow answers 0 and ignores the request.
    virtual double growthReserve() const { return 0; }
    virtual void setGrowthReserve(double) {}
    // The panel's window number, which other windows are ordered above; 0 for none.
    virtual std::uint64_t windowNumber() const { return 0; }

    // What the legibility of the items reads of the panel; a panel that cannot tell answers
    // none, nothing or hidden.
    // The view holding the bar's background surface.
    virtual std::shared_ptr<platform::View> surfaceContainerView() const { return nullptr; }
    // Frames (content view coordinates) of the panel's own content drawn above its surface.
    virtual std::vector<platform::Rect> framesAboveBackgroundSurface() const { return {}; }
    // The surface's own pixels under a rectangle of the content view, when it can draw them.
    virtual std::optional<platform::Bitmap> backgroundPixels(const platform::Rect&) const {
        return std::nullopt;
    }
    virtual PanelCornerShape cornerShape() const { return PanelCornerShape::square(); }
    virtual PanelConcealment concealment() const { return PanelConcealment{true, false, false}; }
    // Whether the panel's window is on screen.
    virtual bool isVisible() const { return false; }
};

// Presence and chrome application during a pass.
class ChromeCoordinatorPort {
public:
    virtual ~ChromeCoordinatorPort() = default;
    // Applies the chrome, a frame change gliding over `duration` seconds when given; true when it
    // set a new panel frame.
    virtual bool applyChrome(std::optional<double> duration) = 0;
    virtual void reapplyPresenceIfNeeded() = 0;
    // The bar's main-axis length now and as this pass will frame it; none without a chrome
    // strategy.
    virtual std::optional<std::pair<double, double>> spanTransition() = 0;
    virtual bool autoHideActive() const = 0;
    // The view that tracks the pointer leaving the bar while auto-hide is on.
    virtual std::shared_ptr<platform::View> autoHideLeaveTracker() const = 0;
};

// What the pass reads of a bar drag, and the apply tickets that order overlapping refreshes.
class RenderDragPort {
public:
    virtual ~RenderDragPort() = default;
    virtual bool isDragActive() const = 0;
    // Advances the latest ticket and answers it.
    virtual std::int64_t nextApplyTicket() = 0;
    // Whether the ticket is still the latest.
    virtual bool admitsApplyTicket(std::int64_t ticket) const = 0;
    // A released item is settling from its drop frame.
    virtual bool hasSettleOrigins() const = 0;
    // A drag is in flight or settle origins remain.
    virtual bool hasDragRenderState() const = 0;
    // Re-tests which overlapped item lies under the pointer (screen coordinates).
    virtual void updateOverlapHover(platform::Point screenLocation) = 0;
    // Performs the verb as a click on the view would.
    virtual void performClick(const std::string& verb, BoxItemView& view) = 0;

    // Placement and motion.
    // What a drag in flight, or the items still settling after one, asks of the bar: the item it
    // keeps out of the bar, the shifts that open the drop gap and the settle origins; none when
    // no drag is in flight and nothing settles.
    virtual std::optional<DragRenderPlan> dragRenderSummary() const { return std::nullopt; }
    // The dragged bar item has left the bar and the drag goes on outside it.
    virtual bool isOnExcursion() const { return false; }

    // The latest apply ticket handed out, without advancing it.
    virtual std::int64_t latestApplyTicket() const { return 0; }
    // A drop was committed: while release origins remain, the other items keep still.
    virtual bool settleCommitted() const { return false; }
    // These items glided from their release origins, which are spent.
    virtual void spendSettleOrigins(const std::unordered_set<ItemIdentity>&) {}
};

// The hover tower, as far as a Space change dismisses it.
class TowerPort {
public:
    virtual ~TowerPort() = default;
    virtual void clearWarmDeadline() = 0;
    virtual void dismissTower() = 0;
};

// The keyboard focus cursor over the bar's items.
class FocusCursorPort {
public:
    virtual ~FocusCursorPort() = default;
    virtual void clearIndex() = 0;
};

// The owning bar controller, reached weakly.
class RenderHostPort {
public:
    virtual ~RenderHostPort() = default;
    virtual DockEdge edge() const = 0;
    virtual bool groupedActive() const = 0;
    virtual ScreenMetrics screen() const = 0;
    // The name of the user group the identity belongs to, if any.
    virtual std::optional<std::string> userGroupName(const ItemIdentity& identity) const = 0;
    // Settles the user groups dissolved when the stored state was loaded.
    virtual void settleLoadDissolutions() = 0;
    // A refresh that ran its override steps (no drag in flight) has drawn the bar: the kept
    // applications' places are the ones it shows. A host with nothing waiting for that ignores
    // it.
    virtual void refreshKeptPlaces() {}

    // Compaction: the steps in the user's order with their switches, and the registered
    // strategies. A host without them answers none, and the bar takes the default steps.
    virtual std::optional<std::vector<CompactionPipelineEntry>> compactionPipeline() const {
        return std::nullopt;
    }
    virtual std::shared_ptr<CompactionStrategyRegistry> compactionRegistry() const {
        return nullptr;
    }
};

// A drag machine that no drag drives, for a bar whose input routing does not exist yet: it only
// hands out and checks the apply tickets, and an accessibility press has no click path to go
// through.
class NoBarDrag final : public RenderDragPort {
public:
    bool isDragActive() const override { return machine_.isActive(); }
    std::int64_t nextApplyTicket() override { return machine_.nextApplyTicket(); }
    bool admitsApplyTicket(std::int64_t ticket) const override {
        return machine_.admitsApplyTicket(ticket);
    }
    bool hasSettleOrigins() const override { return false; }
    bool hasDragRenderState() const override { return false; }
    void updateOverlapHover(platform::Point) override {}
    void performClick(const std::string&, BoxItemView&) override {}
    std::int64_t latestApplyTicket() const override { return machine_.latestApplyTicket; }

private:
    DragMachine machine_;
};

} // namespace vorlane
