// The program's hover towers: the tower coordinator over the hover tower panel, put behind the
// controller's tower port, with the bar it reaches through the controller's parts and the ports
// through which the input router and the render pass reach the same coordinator.
#pragma once

#include "Hosting/Capture/LiveWindowStreamer.h"
#include "Platform/Desktop/ScreenCapture.h"
#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Desktop/WindowServer.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/UI/Screens.h"
#include "Vorlane/Controller/BarControllerServices.h"
#include "Vorlane/Controller/ControllerPorts.h"
#include "Vorlane/Input/InputPorts.h"
#include "Vorlane/ItemViews/HostImageProvider.h"
#include "Vorlane/Render/RenderPorts.h"
#include "Vorlane/Towers/HoverTowerSurface.h"
#include "Vorlane/Towers/TowerCoordinator.h"

#include <functional>
#include <memory>

namespace vorlane {

// What the program builds its towers over, beside the controller's parts.
struct ProgramTowerInputs {
    // Application icons for the cells; never null.
    std::shared_ptr<const HostImageProvider> images;
    std::shared_ptr<platform::Workspace> workspace;
    // Captures of single windows and the window list; null ones leave every cell to its icon.
    std::shared_ptr<platform::WindowCapture> capture;
    std::shared_ptr<platform::WindowServer> windowServer;
    // One frame through a short stream when a capture gives nothing; may be null.
    std::shared_ptr<platform::ScreenCapture> screenCapture;
    // The screens the panel is placed within; never null.
    std::shared_ptr<const platform::Screens> screens;
};

// Main thread only.
class ProgramTowerCoordinator final : public TowerCoordinating {
public:
    // The panel over the bar's counting measurer at the default geometry, the capture cache with
    // a floor of 32 and a ceiling of 150 pictures, and the sub-surface coordinator with the
    // panel (behind its gate) as its surface. Throws std::invalid_argument when a part is
    // missing.
    ProgramTowerCoordinator(const TowerParts& parts, ProgramTowerInputs inputs,
                            platform::Executor& executor);
    ~ProgramTowerCoordinator() override;

    // Hands the tower its host over the parts and the links.
    void link(const TowerCoordinatorLinks& links) override;
    void bindTowerCallbacks() override { coordinator_->wireTowerCallbacks(); }
    void installFocusLossObservers() override { coordinator_->installFocusLossMonitors(); }
    void installPointerMoveMonitors() override { coordinator_->installPointerMoveMonitors(); }
    void removeMonitorsAndObservers() override { coordinator_->removeHoverMonitors(); }
    void teardown() override { coordinator_->tearDownTower(); }
    std::optional<ItemIdentity> openGroupIdentity() const override {
        return coordinator_->openGroupIdentity();
    }
    std::optional<platform::Rect> openGroupItemScreenFrame() const override {
        return coordinator_->openGroupItemScreenFrame();
    }
    bool isDismissalSuspended() const override { return coordinator_->isDismissalSuspended(); }
    // Re-checks the open tower's children against the roster (the arguments are the open
    // tower's own).
    platform::Task<void> reopenGroup(ItemIdentity group, platform::Rect itemFrame) override;
    void dismissTower() override { coordinator_->dismissTower(); }

    // What the input router's tower control and a cell dragged out of the tower ask of the
    // towers: the warm period ended, the open tower closed, a window row's window activated, the
    // shown panel's frame and the sub-surfaces the tower opens.
    void clearWarm() override { coordinator_->clearWarm(); }
    void dismissTowerIfOpen() override { coordinator_->dismissTowerIfOpen(); }
    bool activateChild(const ItemIdentity& identity) override {
        coordinator_->activateChild(identity, std::nullopt);
        return true;
    }
    std::optional<platform::Rect> shownPanelFrame() const override {
        if (!tower_->panel().isVisible()) {
            return std::nullopt;
        }
        return tower_->panel().frame();
    }
    std::shared_ptr<SubSurfaceCoordinator> subSurfaces() const override {
        return coordinator_->subSurfaces();
    }

    const std::shared_ptr<HoverTower>& tower() const { return tower_; }
    // The coordinator behind the port, for the maker that files it.
    const std::shared_ptr<TowerCoordinator>& coordinator() const { return coordinator_; }
    const std::shared_ptr<WindowCaptureCache>& captureCache() const { return captureCache_; }
    // Where a cell dragged out of the tower goes (empty: the drag does nothing); kept across
    // hosts.
    void setChildDragHandler(ChildDrag handler) override { *childDrag_ = std::move(handler); }

private:
    class Host;

    TowerParts parts_;
    ProgramTowerInputs inputs_;
    std::shared_ptr<HoverTower> tower_;
    std::shared_ptr<WindowCaptureCache> captureCache_;
    std::shared_ptr<LiveWindowStreamer> streamer_;
    std::shared_ptr<TowerCoordinator> coordinator_;
    std::shared_ptr<Host> host_;
    std::shared_ptr<ChildDrag> childDrag_ = std::make_shared<ChildDrag>();
};

// The towers as the input router closes them and activates their windows: through the tower
// link, and where the towers activate none (or the link is empty) a window row activates its
// window itself.
std::shared_ptr<input::TowerControl> programTowerControl(std::weak_ptr<TowerCoordinating> tower,
                                                         std::shared_ptr<input::VerbInvoking> verbs,
                                                         platform::Executor& executor);

// The tower as a Space change dismisses it: made with the render coordinator, before the tower is
// linked to it, and doing nothing until it is linked to the tower the render pass's links name
// (and once that tower is gone).
class ProgramTowerPort final : public TowerPort {
public:
    void link(const RenderCoordinatorLinks& links) { tower_ = links.tower; }

    void clearWarmDeadline() override;
    void dismissTower() override;

private:
    std::weak_ptr<TowerCoordinating> tower_;
};

} // namespace vorlane
