// The chrome coordinator as the bar controller drives it: its host answered over the controller
// and the coordinators it is linked to (render, tower, settings), and the coordinator put behind
// the controller's chrome port.
// The same coordinator is the render pass's chrome port: the chrome maker files it in the record
// of what the program's makers made, where the render maker finds it.
#pragma once

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Vorlane/Chrome/BarLengthMemory.h"
#include "Vorlane/Chrome/ChromeCoordinator.h"
#include "Vorlane/Chrome/ChromeHost.h"
#include "Vorlane/Controller/BarControllerServices.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <memory>

namespace vorlane {

// Main thread only.
class ProgramChromeCoordinator final
    : public ChromeCoordinating,
      public ChromeHost,
      public std::enable_shared_from_this<ProgramChromeCoordinator> {
public:
    // The parts must carry the panel the program makes (a LivePanelSubstrate).
    // `lengthMemory`, when given, lays a bar that has not measured its items yet out at the length
    // they settled at the start before.
    ProgramChromeCoordinator(const ChromeParts& parts, platform::Executor& executor,
                             std::shared_ptr<BarLengthMemory> lengthMemory = nullptr);

    // ChromeCoordinating.
    void link(const ChromeCoordinatorLinks& links) override;
    void applyChrome(std::optional<double> duration) override {
        (void)coordinator_->applyChrome(duration);
    }
    void applyPresence() override { coordinator_->applyPresence(); }
    void loadChromeExtension() override { coordinator_->loadChromeExtension(); }
    // In an interface-test launch, stores the launch's chrome and preview choices as launch
    // values on a later turn, then loads and applies the chrome and refreshes the bar.
    void installUITestLaunchHooks() override;
    void pointerDidLeaveBar() override { coordinator_->pointerDidLeaveBar(); }
    void stopRevealWatch() override { coordinator_->stopRevealWatch(); }
    void stopFullscreenRevealWatch() override { coordinator_->stopFullscreenRevealWatch(); }
    std::optional<platform::Rect> reservedScreenZone(const ScreenMetrics& screen) override {
        return coordinator_->reservedScreenZone(screen);
    }
    void showRegionPreview() override { coordinator_->showRegionPreview(); }
    void towerDismissed() override { coordinator_->towerDismissed(); }
    std::optional<BarPresenceMode> currentPresenceMode() const override {
        return coordinator_->presenceContext() == PresenceContext::fullscreen
                   ? coordinator_->fullscreenPresenceMode()
                   : coordinator_->normalPresenceMode();
    }

    // ChromeHost, answered from the bar and the linked coordinators while linked.
    DockEdge edge() const override;
    void setEdge(const DockEdge& edge) override;
    ScreenMetrics screen() const override;
    double barThickness() override;
    std::optional<double> settledContentExtent() const override;
    double outsideDropGrowth() const override;
    std::optional<ItemIdentity> openTowerGroup() const override;
    // Tells the page of the background canvas, when there is one, that the bar hides or shows,
    // so what moves on it holds while nobody can see it.
    void setCanvasConcealed(bool concealed) override;
    void loadChromeFeature(const ChromeConfig& config) override;
    void dockedFrameChanged() override;

    // The coordinator behind the port, for the maker that files it.
    const std::shared_ptr<ChromeCoordinator>& coordinator() const { return coordinator_; }

private:
    static platform::Task<void> applyLaunchValues(std::weak_ptr<ProgramChromeCoordinator> self,
                                                  ChromeCoordinator::Environment environment);

    ChromeParts parts_;
    platform::Executor* executor_;
    std::shared_ptr<ChromeCoordinator> coordinator_;
    std::weak_ptr<ChromeBarControl> bar_;
    ChromeCoordinatorLinks links_;
    platform::TaskHandle<void> launchValues_;
};

} // namespace vorlane
