// The live bar behind the shell's ports: the world model shared by the refresher and the live
// services, the bar controller built over those services, and the space reserve. Everything the
// services run on (the workers, the opener, the sounds) lives as long as this object.
#pragma once

#include "Hosting/Interaction/DocumentWorkspace.h"
#include "Hosting/Services/MinimizedWindowLedger.h"
#include "Hosting/Services/WindowControl.h"
#include "Hosting/Verbs/ApplicationVerbBehavior.h"
#include "Hosting/World/WorldModel.h"
#include "Platform/Scheduling/WorkerPool.h"
#include "Vorlane/Chrome/BarLengthMemory.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Shell/AppDelegate.h"
#include "Vorlane/Shell/ShellWiring.h"
#include "Vorlane/Wiring/ProgramBarBase.h"

#include <filesystem>
#include <memory>

namespace vorlane {
class DesktopOpener;
class SystemTrashSoundPlayer;
class UnresponsivenessMonitor;
} // namespace vorlane

namespace vorlane::shell {

// The bar controller as the shell drives it. Refreshes run as tasks on the executor; the
// focus mode calls go to the controller's Focus mode, when it has one.
class ControllerPortAdapter final : public BarControllerPort {
public:
    ControllerPortAdapter(std::shared_ptr<BarController> controller, platform::Executor& executor);

    void start() override;
    void stop() override;
    // Writes the bar state, then says it is done.
    void shutdown(std::function<void()> done) override;
    bool isDragActive() const override;
    void refreshAndFlush() override;
    void refreshOpenTower() override;
    void refreshUnlessDragging() override;
    void refreshFromSpaceChange() override;
    void markActiveItem() override;
    void noteWillLaunch(const std::string& bundleID) override;
    void noteLaunchEnded(const std::string& bundleID) override;
    void setJustLaunchedPID(std::int32_t pid) override;
    void focusApplicationActivated(std::int32_t pid) override;
    void updateScreen(const ScreenMetrics& screen) override;
    void setGrouping(bool grouped) override;
    // Shows every application Focus mode hid, as the program quits.
    void revealFocusHiddenApplications() override;
    DockEdge edge() const override;
    // The chrome extension's setting as a truth value, true when nothing is stored.
    bool chromeSetting(const std::string& key) const override;
    // The chrome's presence for the context on screen; else the active chrome's presence on
    // ordinary Spaces; always shown without either.
    BarPresenceMode currentPresenceMode() const override;
    // The zone the chrome claims for the bar; none without a chrome strategy.
    std::optional<platform::Rect> reservedZone(const ScreenMetrics& screen) const override {
        return controller_->chromeCoordinator()->reservedScreenZone(screen);
    }
    StatusMenuNoticeFacts statusNoticeFacts() const override;
    void resumeSuspendedCanvas() override;
    std::optional<SettingsWindowAccess> settingsWindowAccess() const override {
        return controller_->settingsWindowAccess();
    }
    std::shared_ptr<SettingsBarPort> settingsBar() const override {
        return controller_->settingsBarPort();
    }
    std::weak_ptr<SettingsEditing> settingsEditing() const override {
        const auto& settings = controller_->settingsCoordinator();
        return settings ? settings->editing() : std::weak_ptr<SettingsEditing>{};
    }
    std::weak_ptr<SettingsWindowSettings> windowSettings() const override {
        return controller_->settingsCoordinator();
    }
    std::shared_ptr<SettingsWindowPresets> windowPresets() const override {
        return controller_->settingsWindowPresets();
    }
    std::shared_ptr<SettingsWindowExtensions> windowExtensions() const override {
        return controller_->settingsWindowExtensions();
    }

    const std::shared_ptr<BarController>& controller() const { return controller_; }

private:
    std::shared_ptr<BarController> controller_;
    platform::Executor* executor_;
};

class LiveBar {
public:
    LiveBar(ChosenDesktop desktop, std::shared_ptr<platform::UserDefaults> defaults,
            platform::Executor& executor);
    ~LiveBar();
    LiveBar(const LiveBar&) = delete;
    LiveBar& operator=(const LiveBar&) = delete;

    // The refresher over the shared world model.
    std::shared_ptr<WorldPort> makeWorld();
    // The controller over the live services of the shared world model.
    std::shared_ptr<BarControllerPort> makeController(const ScreenMetrics& screen,
                                                      ControllerCallbacks callbacks);
    // Every live service and maker input of the program's bar but its window, Space and
    // application services, which the bar (or a probe's bar) brings; each call makes them
    // afresh.
    ProgramBarBase programBarBase(
        std::function<std::vector<SettingsRenderedDestination>()> settingsDestinations = {});
    // The bar's settled length is kept in `file` from now on, and the bars made after lay out at
    // the length kept there before they measure their items.
    void keepBarLengthIn(const std::filesystem::path& file);
    std::shared_ptr<MinimizedLedgerPort> minimizedLedger() const { return ledgerPort_; }
    std::shared_ptr<ReserveCoordinatorPort> reserve() const { return reserve_; }
    const std::shared_ptr<BarController>& controller() const { return controller_; }
    // Shows the file in the file manager, through the bar's document workspace; nothing before
    // a controller is made.
    void revealFile(const std::filesystem::path& file) const;
    // The bar's panel keeps the zone (top-left coordinates of the screen) from other windows
    // through the window manager; none gives it back. Nothing before a controller is made.
    void declareReservedZone(const std::optional<platform::Rect>& zone, const DockEdge& edge,
                             const ScreenMetrics& screen) const;

private:
    // Declared first, so they go last: every service below may have work on them. Each starts
    // its thread when work comes and lets it go once idle, so an idle bar holds none of them.
    platform::WorkerPool fileWorker_{1, "files"};
    platform::WorkerPool ejectWorker_{1, "eject"};
    platform::WorkerPool indexWorker_{1, "app-index"};
    // Asks the session bus for the tray's status items, for extensions in runners.
    platform::WorkerPool statusItemWorker_{1, "status-items"};
    // Reads other applications' menus for the item menus; a hung application holds one.
    platform::WorkerPool menuWorkers_{2, "app-menus"};
    // Reads the icon theme's names for the icon chooser.
    platform::WorkerPool iconWorker_{1, "icon-names"};
    // Reads, writes and measures the stored media.
    platform::WorkerPool assetWorker_{1, "media-store"};
    // Converts a picked video the canvas cannot play.
    platform::WorkerPool conversionWorker_{1, "media-convert"};
    ChosenDesktop desktop_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::shared_ptr<BarLengthMemory> lengthMemory_;
    platform::Executor& executor_;
    std::shared_ptr<WorldModel> model_;
    LiveDesktop live_;
    std::shared_ptr<MinimizedWindowLedger> ledger_;
    std::shared_ptr<MinimizedLedgerPort> ledgerPort_;
    std::shared_ptr<ReserveCoordinatorPort> reserve_;
    std::unique_ptr<DesktopOpener> opener_;
    std::unique_ptr<SystemTrashSoundPlayer> sounds_;
    std::shared_ptr<UnresponsivenessMonitor> unresponsiveness_;
    std::shared_ptr<ApplicationVerbBehavior> applicationVerbs_;
    std::shared_ptr<DocumentWorkspace> documents_;
    std::shared_ptr<platform::GlobalHotkeys> hotkeys_;
    std::shared_ptr<platform::ApplicationDirectory> directory_;
    std::shared_ptr<BarController> controller_;
};

} // namespace vorlane::shell
