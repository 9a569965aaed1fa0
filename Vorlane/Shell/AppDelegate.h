// The application delegate: the object the whole program hangs off. It starts the bar in a fixed
// order, answers the status menu, follows the workspace and ends the process cleanly. Everything
// outside it is reached through the ports of ShellPorts.h.
#pragma once

#include "Hosting/Settings/SettingsRenderedDestination.h"
#include "Hosting/Stores/StoreDamage.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/UI/Alerts.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Screens.h"
#include "Vorlane/Shell/PreReleaseChannelPreference.h"
#include "Vorlane/Shell/ProcessEnvironment.h"
#include "Vorlane/Shell/ShellPorts.h"
#include "Vorlane/Shell/UpdateChannelDelegate.h"
#include "Vorlane/Shell/UpdateController.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
class SettingsSidebarController;
} // namespace vorlane

namespace vorlane::shell {

// The world refresher as the shell drives it.
class WorldPort {
public:
    virtual ~WorldPort() = default;
    virtual void setCallbacks(std::function<void()> onRosterChanged,
                              std::function<void()> onActiveWindowChanged,
                              std::function<void()> onCaptureRosterChanged) = 0;
    virtual void refreshTick() = 0;
    virtual void noteEdge() = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
};

// What the delegate gives the controller it builds.
struct ControllerCallbacks {
    std::function<void()> openSettings;
    std::function<void()> reapplyReserve;
    // The settings window's destinations as it would render them now.
    std::function<std::vector<SettingsRenderedDestination>()> settingsDestinations = {};
};

struct ShellDependencies {
    Environment environment;
    platform::Executor* executor = nullptr;
    std::shared_ptr<ApplicationPort> application;
    std::shared_ptr<ProbeRouterPort> probeRouter = std::make_shared<NullProbeRouter>();
    // Runs the launch probe chain; true when a probe took the launch.
    std::function<bool()> launchProbeChain;
    // Starts the probes that run beside the started bar (each hook whose variable is set).
    std::function<void(std::shared_ptr<BarControllerPort> controller)> startLiveProbeHooks;
    std::shared_ptr<GrantReaderPort> grants = std::make_shared<NullGrantReader>();
    std::shared_ptr<platform::Screens> screens;
    std::shared_ptr<platform::Workspace> workspace;
    // No window manager runs on the display: the status menu says what cannot be done.
    bool withoutWindowManager = false;
    std::function<std::shared_ptr<WorldPort>()> makeWorld;
    // Absent, or answering null: the shell runs without a bar, its status item still installed.
    std::function<std::shared_ptr<BarControllerPort>(const ScreenMetrics&, ControllerCallbacks)>
        makeController;
    std::shared_ptr<MinimizedLedgerPort> minimizedLedger = std::make_shared<NullMinimizedLedger>();
    std::shared_ptr<StatusItemPort> statusItem = std::make_shared<NullStatusItem>();
    std::shared_ptr<ReserveCoordinatorPort> reserve = std::make_shared<NullReserveCoordinator>();
    std::shared_ptr<LaunchAtLoginPort> launchAtLogin;
    std::shared_ptr<platform::AlertPresenter> alerts;
    std::shared_ptr<platform::UserDefaults> defaults;
    // The thickness of a bar laid out with the default chrome and one item.
    std::function<double()> defaultThickness;
    // Tells the window manager which strip of the screen the bar keeps (its reserved zone, in
    // top-left coordinates of the screen), so that it places and maximizes windows beside it;
    // none while the bar reserves nothing.
    std::function<void(const std::optional<platform::Rect>& zone, const DockEdge& edge,
                       const ScreenMetrics& screen)>
        declareReservedZone;
    std::function<void(const std::string& path)> setConfigOverridePath;
    std::function<void()> allowPanelDisplay;
    std::function<void()> openSettings;
    // The stored files found damaged and moved aside (none when absent), and how the status
    // menu shows where such a file now lies (no such row when absent).
    std::function<std::vector<StoreDamage>()> storeDamages;
    std::function<void(const std::filesystem::path& file)> revealFile;
    // The updater the update controller drives; absent: the program runs without one (no
    // "Check for Updates\u2026" row, and the update actions answer as without a controller).
    UpdaterMaker makeUpdater;
    // The running program's file name, and how a relaunch starts the installed version.
    std::string programName = "vorlane";
    std::function<void(const std::filesystem::path& program)> relaunch;
};

enum class TerminateReply { now, later };

// Main thread only. Made through create(): every callback it hands out holds it weakly.
class AppDelegate final : public std::enable_shared_from_this<AppDelegate> {
public:
    static std::shared_ptr<AppDelegate> create(ShellDependencies dependencies);

    // Runs once, when the event loop has started.
    void startUp();
    // A termination request (the status menu's quit row, a session ending).
    TerminateReply shouldTerminate();
    // Asks to end the program: at once without a bar, else once the bar has saved.
    void requestQuit();
    void willTerminate();

    // The status menu as it opens now.
    void rebuildStatusMenu(platform::Menu& menu);
    static std::string toolTip(GrantState grants);

    void applySpaceReserve();
    // Opens the one settings window, made on first use over the program's own pages and the
    // bar's declared ones, centred and in front with its step header brought up to date; nothing
    // without a bar.
    void openSettings();
    const std::shared_ptr<SettingsSidebarController>& settingsWindow() const {
        return settingsWindow_;
    }
    static ScreenMetrics fallbackScreenMetrics();
    ScreenMetrics primaryScreenMetrics() const;

    // Launch at login: the state after the change (the stored one when it failed).
    bool changeLaunchAtLogin(bool enabled);
    bool launchAtLoginEnabled() const {
        return deps_.launchAtLogin && deps_.launchAtLogin->isEnabled();
    }
    const std::shared_ptr<BarControllerPort>& controller() const { return controller_; }
    const ShellDependencies& dependencies() const { return deps_; }
    const std::shared_ptr<WorldPort>& world() const { return world_; }
    PreReleaseChannelPreference& preReleaseChannel() { return preReleaseChannel_; }
    // Made at start-up; none before, in a probe launch, or without an updater to drive.
    const std::shared_ptr<UpdateChannelDelegate>& updateChannelDelegate() const {
        return updateChannelDelegate_;
    }
    const std::shared_ptr<UpdateController>& updateController() const { return updateController_; }
    // One check the user asked for, through the update controller; nothing without one.
    void checkForUpdates();
    bool terminationInFlight() const { return terminationInFlight_; }
    std::size_t observerCount() const;

    // Workspace events, as the observers deliver them.
    void handleWorkspaceEvent(const platform::WorkspaceEvent& event);
    void handleScreenParametersChanged();

private:
    explicit AppDelegate(ShellDependencies dependencies);

    void wireCallbacks();
    void installWorkspaceObservers();
    void installStatusItem();
    // The channel delegate over the pre-release preference and the update controller with it;
    // its updater starts, but checks nothing yet.
    void installUpdateController();
    // A launch begun or ended: noted on the bar with any others of the same turn, then one
    // refresh.
    void noteLaunchChange(platform::WorkspaceEventKind kind, const std::string& bundleID);
    void handleApplicationActivated(std::optional<std::int32_t> pid);
    void handleActiveSpaceChanged();
    // Paints, walks the windows of the edge that changed (timed, told to `walked` in
    // milliseconds), then paints again with what the walk learned.
    void paintAroundEdgeWalk(const std::function<void()>& paint,
                             const std::function<void(long long)>& walked);
    void refreshWhenIdle(bool alsoTower);
    void showLaunchAtLoginFailureAlert();
    // The window over the host model of fresh settings actions; the bar's undo history and
    // history preview refresh its step header from then on.
    std::shared_ptr<SettingsSidebarController>
    makeSettingsWindow(SettingsBarPort& bar,
                       const std::shared_ptr<SettingsWindowSettings>& settings);

    ShellDependencies deps_;
    std::shared_ptr<BarControllerPort> controller_;
    std::shared_ptr<SettingsSidebarController> settingsWindow_;
    std::shared_ptr<WorldPort> world_;
    PreReleaseChannelPreference preReleaseChannel_;
    // The update controller's updater asks it; the controller keeps it too.
    std::shared_ptr<UpdateChannelDelegate> updateChannelDelegate_;
    std::shared_ptr<UpdateController> updateController_;
    bool terminationInFlight_ = false;
    bool tornDown_ = false;
    // Launch changes not yet handed to the bar; one posted turn hands them all over.
    std::vector<std::pair<platform::WorkspaceEventKind, std::string>> pendingLaunchChanges_;
    std::vector<std::shared_ptr<platform::Disposable>> observerTokens_;
    std::shared_ptr<platform::Disposable> screenParamsObserver_;
};

// Launch at login through a port: every change on the delegate goes through this so that it
// answers false, not the requested value, once the delegate is gone (nothing was applied).
bool writeLaunchAtLogin(const std::weak_ptr<AppDelegate>& delegate, bool enabled);
bool readLaunchAtLogin(const std::weak_ptr<AppDelegate>& delegate);

} // namespace vorlane::shell
