// The bar panel substrate as the bar controller drives it: the controller shows it at start,
// names it, clears its background surface at stop and reads its window's frame. The render
// coordination reaches the same panel through its own adapter; whoever lets go of this one last
// takes the panel off the screen, since the panel does not order itself out.
#pragma once

#include "Vorlane/Controller/ControllerPorts.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"

#include <memory>

namespace vorlane {

// Main thread only.
class LivePanelSubstrate final : public PanelSubstrate {
public:
    explicit LivePanelSubstrate(std::shared_ptr<BarPanelSubstrate> substrate);
    // Orders the panel out.
    ~LivePanelSubstrate() override;
    LivePanelSubstrate(const LivePanelSubstrate&) = delete;
    LivePanelSubstrate& operator=(const LivePanelSubstrate&) = delete;

    void show() override;
    void setBackgroundSurfaceCleared() override;
    // Installs the panel's reinjector (automation reinjection off), replacing an earlier one;
    // disposing the token removes it and its monitor, unless a later one replaced it.
    std::shared_ptr<platform::Disposable>
    installRightClickReinjection(std::function<void(const platform::Event&)> handler) override;
    void setAccessibilityName(const std::string& name) override;
    // The panel window's frame.
    std::optional<platform::Rect> contentWindowFrame() const override;
    std::shared_ptr<BarPanelSubstrate> barPanel() const override { return substrate_; }

    const std::shared_ptr<BarPanelSubstrate>& substrate() const { return substrate_; }

private:
    std::shared_ptr<BarPanelSubstrate> substrate_; // never null
};

} // namespace vorlane
