// Each port answers from the controller it was made over; the controller owns it.
#include "Vorlane/Wiring/ProgramBarPorts.h"

#include "Vorlane/Controller/BarController.h"

namespace vorlane {
namespace {

class ControllerChromePort final : public ChromeBarControl {
public:
    explicit ControllerChromePort(BarController& bar) : bar_(bar) {}
    ActivationStatus loadChromeFeature(const ChromeConfig& config) override {
        return bar_.loadChromeFeature(config);
    }
    void setEdge(const DockEdge& edge) override { bar_.setEdge(edge); }
    platform::Task<bool> refreshUnlessDragging() override { return bar_.refreshUnlessDragging(); }
    std::optional<std::string> launchVariable(const std::string& name) const override {
        return bar_.launchVariable(name);
    }
    void noteChromeChanged() override { bar_.noteChromeChanged(); }

private:
    BarController& bar_;
};

class ControllerSettingsPort final : public SettingsBarControl {
public:
    explicit ControllerSettingsPort(BarController& bar) : bar_(bar) {}
    platform::Task<bool> refreshUnlessDragging() override { return bar_.refreshUnlessDragging(); }
    void scheduleConfigurationPersist() override { bar_.scheduleConfigurationPersist(); }
    void reloadSourceExtensions() override { bar_.reloadSourceExtensions(); }
    void installKeymapMonitor() override { bar_.installKeymapMonitor(); }
    void reloadFocusMode() override { bar_.reloadFocusMode(); }
    void disableFocusMode() override { bar_.disableFocusMode(); }
    void applyFocusModeToFrontmost() override { bar_.applyFocusModeToFrontmost(); }
    void noteChromeChanged() override { bar_.noteChromeChanged(); }

private:
    BarController& bar_;
};

class ControllerPresetPort final : public PresetBarControl {
public:
    explicit ControllerPresetPort(BarController& bar) : bar_(bar) {}
    ChromeOverride launchChromeOverride() const override { return bar_.launchChromeOverride(); }
    std::optional<bool> launchGroupedChoice() const override { return bar_.launchGroupedChoice(); }
    void applyLaunchGroupedChoice() override { bar_.applyLaunchGroupedChoice(); }
    void captureGestureBaseline() override { bar_.captureGestureBaseline(); }
    void noteChromeChanged() override { bar_.noteChromeChanged(); }
    void reinstallKeymapMonitor() override { bar_.reinstallKeymapMonitor(); }
    void reapplyFocusMode() override { bar_.reapplyFocusMode(); }
    void openSettings() override { bar_.openSettings(); }
    platform::Task<void> stepGroupWindow(bool forward) override {
        return bar_.stepGroupWindow(forward);
    }
    void keepUntilStop(std::shared_ptr<platform::Disposable> token) override {
        bar_.keepUntilStop(std::move(token));
    }

private:
    BarController& bar_;
};

class ControllerRenderPort final : public RenderBarControl {
public:
    explicit ControllerRenderPort(BarController& bar) : bar_(bar) {}
    std::vector<CompactionPipelineEntry> compactionPipeline() const override {
        return bar_.compactionPipeline();
    }
    void settleLoadDissolutions() override { bar_.settleLoadDissolutions(); }
    void refreshKeptPlaces() override { bar_.refreshKeptPlaces(); }

private:
    BarController& bar_;
};

} // namespace

BarControlPorts programBarPorts(BarController& controller) {
    return BarControlPorts{std::make_shared<ControllerChromePort>(controller),
                           std::make_shared<ControllerSettingsPort>(controller),
                           std::make_shared<ControllerPresetPort>(controller),
                           std::make_shared<ControllerRenderPort>(controller)};
}

} // namespace vorlane
