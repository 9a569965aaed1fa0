// Recording fakes of the shell's ports. Every fake writes what it was asked into one shared
// trace, so a test can compare the order of the whole start-up or tear-down.
#pragma once

#include "Platform/Simulated/SimulatedDesktop.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/UI/Alerts.h"
#include "Platform/UI/Screens.h"
#include "Vorlane/Controller/SettingsBarPort.h"
#include "Vorlane/Controller/SettingsWindowExtensions.h"
#include "Vorlane/Controller/SettingsWindowPresets.h"
#include "Vorlane/Shell/AppDelegate.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::shell::fakes {

using Trace = std::shared_ptr<std::vector<std::string>>;

// The bar as the settings window's actions reach it, its settings, presets and
// extensions ports among them: declared
// panes, stored texts, and every change asked for written to the trace.
class FakeSettingsBar final : public SettingsBarPort,
                              public SettingsWindowSettings,
                              public SettingsWindowPresets,
                              public SettingsWindowExtensions {
public:
    // The handle is shared, not copied as a list: lines this bar adds land in the same vector as
    // those of the other fakes built from the same Trace. It must not be null, since `note`
    // dereferences it unchecked.
    explicit FakeSettingsBar(Trace trace) : trace_(std::move(trace)) {}

    // Hands out the same registry object a test fills through `paneRegistry`, seen as const, so a
    // pane declared after this call still shows to whoever holds the result.
    std::shared_ptr<const DeclaredSettingsPaneRegistry> panes() const override {
        return paneRegistry;
    }
    // Looks in `texts` under the two names joined by one space, so a test stages extension "clock"
    // with key "format" as `texts["clock format"]`. A missing entry answers nullopt, which differs
    // from a stored empty text.
    std::optional<std::string> settingText(const std::string& extensionID,
                                           const std::string& key) const override {
        const auto found = texts.find(extensionID + " " + key);
        // The optional is spelled out because std::nullopt and a std::string share no common type
        // for the conditional operator.
        return found == texts.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    // Leaves `texts` as it was and calls no callback: a read after a write still gives the staged
    // text. A test that wants the change to take effect sets `texts` and calls `onSettingsChange`
    // itself.
    void writeSetting(const std::string& extensionID, const std::string& key,
                      const std::string& value) override {
        note("bar.write " + extensionID + " " + key + " " + value);
    }
    void applyShippedPreset(int index) override {
        note("bar.applyShippedPreset " + std::to_string(index));
    }
    // `all` picks the word in the trace: true gives "bar.reset all", false gives "bar.reset
    // arrangement". Nothing in the fake is reset.
    void resetConfiguration(bool all) override {
        note(std::string("bar.reset ") + (all ? "all" : "arrangement"));
    }
    void savePreset() override { note("bar.savePreset"); }
    void loadPreset() override { note("bar.loadPreset"); }
    SettingsStepPresentation stepPresentation() const override { return presentation; }
    void dispatchSettingsUndo() override { note("bar.undo"); }
    void dispatchSettingsRedo() override { note("bar.redo"); }
    void setKeyboardAccessEnabled(bool enabled) override {
        note(std::string("bar.keyboardAccess ") + (enabled ? "true" : "false"));
    }
    // This setter and the three after it leave no trace line. Each keeps just the latest callable,
    // and the fake does not call it; a test plays the bar's side by invoking the public member,
    // which is empty until something has been set.
    void setOnUndoHistoryChange(std::function<void()> callback) override {
        onUndoHistoryChange = std::move(callback);
    }
    void setOnHistoryPreviewChange(std::function<void()> callback) override {
        onHistoryPreviewChange = std::move(callback);
    }
    void setOnSettingsChange(
        std::function<void(const std::string&, const std::optional<std::string>&)> callback)
        override {
        onSettingsChange = std::move(callback);
    }
    void setDeclaredSectionsRead(std::function<std::vector<OwnedSettingsSection>()> read) override {
        declaredSectionsRead = std::move(read);
    }
    std::vector<BadgeKindDescriptor> badgeKinds() const override { return kinds; }
    std::vector<InstalledExtension> installedExtensions() const override { return extensions; }
    void removeExtension(const std::string& id) override { note("bar.removeExtension " + id); }
    // Traces the key code whether or not the key is taken, then answers `takesKeys`. Setting that
    // to false lets a test follow the path where the bar declines the key.
    bool handleKeymapKeyDown(const platform::Event& event) override {
        note("bar.key " + std::to_string(event.keyCode));
        return takesKeys;
    }

    std::shared_ptr<DeclaredSettingsPaneRegistry> paneRegistry =
        std::make_shared<DeclaredSettingsPaneRegistry>();
    std::map<std::string, std::string> texts;
    SettingsStepPresentation presentation;
    std::vector<BadgeKindDescriptor> kinds;
    std::vector<InstalledExtension> extensions;
    bool takesKeys = true;
    std::function<void()> onUndoHistoryChange;
    std::function<void()> onHistoryPreviewChange;
    std::function<void(const std::string&, const std::optional<std::string>&)> onSettingsChange;
    std::function<std::vector<OwnedSettingsSection>()> declaredSectionsRead;

private:
    void note(std::string line) { trace_->push_back(std::move(line)); }
    Trace trace_;
};

// The fake bar's presets and extensions ports as the controller hands them out: each holds the
// fake weakly, as the program's hold the bar, so a settings window that keeps them keeps the bar
// no longer than the controller does.
class HandedPresets final : public SettingsWindowPresets {
public:
    // Takes a weak pointer, so constructing a handle does not lengthen the bar's life. Each call
    // below locks it afresh, and the locked pointer keeps the bar alive until that one call
    // returns.
    explicit HandedPresets(std::weak_ptr<FakeSettingsBar> bar) : bar_(std::move(bar)) {}
    void applyShippedPreset(int index) override {
        // Once the bar is gone the lock gives null and the request is dropped with no trace line,
        // so a missing "bar." line can mean either that nobody asked or that the bar had already
        // ended.
        if (const auto bar = bar_.lock()) {
            bar->applyShippedPreset(index);
        }
    }
    void resetConfiguration(bool all) override {
        if (const auto bar = bar_.lock()) {
            bar->resetConfiguration(all);
        }
    }
    void savePreset() override {
        if (const auto bar = bar_.lock()) {
            bar->savePreset();
        }
    }
    void loadPreset() override {
        if (const auto bar = bar_.lock()) {
            bar->loadPreset();
        }
    }
    // The callback ends up in the bar, not in this handle, so it outlives the handle and goes away
    // with the bar. With no bar left it is discarded.
    void setOnHistoryPreviewChange(std::function<void()> callback) override {
        if (const auto bar = bar_.lock()) {
            bar->setOnHistoryPreviewChange(std::move(callback));
        }
    }

private:
    std::weak_ptr<FakeSettingsBar> bar_;
};

// The extensions half of the same arrangement, a separate type so that each port can be handed out
// and held by itself.
class HandedExtensions final : public SettingsWindowExtensions {
public:
    explicit HandedExtensions(std::weak_ptr<FakeSettingsBar> bar) : bar_(std::move(bar)) {}
    std::vector<InstalledExtension> installedExtensions() const override {
        const auto bar = bar_.lock();
        // A bar that is gone reads the same as one with nothing installed: both give an empty
        // list.
        return bar ? bar->installedExtensions() : std::vector<InstalledExtension>{};
    }
    void removeExtension(const std::string& id) override {
        if (const auto bar = bar_.lock()) {
            bar->removeExtension(id);
        }
    }

private:
    std::weak_ptr<FakeSettingsBar> bar_;
};

class FakeController final : public BarControllerPort {
public:
    // The bar gets a copy of `trace` before the move empties it. That order comes from the
    // declarations, `settingsBarPort` above `trace_`, and not from this list; declaring them the
    // other way round would hand the bar a null trace.
    explicit FakeController(Trace trace)
        : settingsBarPort(std::make_shared<FakeSettingsBar>(trace)), trace_(std::move(trace)) {}

    void start() override { note("controller.start"); }
    void stop() override { note("controller.stop"); }
    // Keeps `done` without running it, so the shutdown stays under way until a test calls
    // `pendingShutdown`. This lets a test check what happens before and after the controller has
    // finished. A second call replaces the callback held.
    void shutdown(std::function<void()> done) override {
        note("controller.shutdown");
        pendingShutdown = std::move(done);
    }
    bool isDragActive() const override { return dragActive; }
    void refreshAndFlush() override { note("controller.refreshAndFlush"); }
    void refreshOpenTower() override { note("controller.refreshOpenTower"); }
    void refreshUnlessDragging() override { note("controller.refreshUnlessDragging"); }
    void refreshFromSpaceChange() override { note("controller.refreshFromSpaceChange"); }
    void markActiveItem() override { note("controller.markActiveItem"); }
    void noteWillLaunch(const std::string& id) override { note("controller.noteWillLaunch " + id); }
    void noteLaunchEnded(const std::string& id) override {
        note("controller.noteLaunchEnded " + id);
    }
    void setJustLaunchedPID(std::int32_t pid) override {
        note("controller.justLaunchedPID " + std::to_string(pid));
    }
    void focusApplicationActivated(std::int32_t pid) override {
        note("controller.focusApplicationActivated " + std::to_string(pid));
    }
    // Traces the width of the full frame, cut to a whole number, so a screen 1280 wide gives
    // "controller.updateScreen 1280". The cut keeps decimals such as "1280.000000" out of the
    // expected text.
    void updateScreen(const ScreenMetrics& screen) override {
        note("controller.updateScreen " +
             std::to_string(static_cast<int>(screen.frame.size.width)));
    }
    void setGrouping(bool grouped) override {
        note(std::string("controller.setGrouping ") + (grouped ? "true" : "false"));
    }
    void revealFocusHiddenApplications() override { note("controller.revealFocusHidden"); }
    DockEdge edge() const override { return edgeValue; }
    // A key that was not staged reads as true, so with `settings` empty every chrome setting is
    // on. A test turns one off by storing false under its key.
    bool chromeSetting(const std::string& key) const override {
        const auto found = settings.find(key);
        return found == settings.end() || found->second;
    }
    BarPresenceMode currentPresenceMode() const override { return presence; }
    // Ignores which screen is asked about: `zone` is the answer for all of them, and nullopt
    // stands for no reserved zone.
    std::optional<platform::Rect> reservedZone(const ScreenMetrics&) const override { return zone; }
    StatusMenuNoticeFacts statusNoticeFacts() const override { return notices; }
    std::shared_ptr<SettingsBarPort> settingsBar() const override { return settingsBarPort; }
    // Converts to a weak pointer, so the caller must lock it before use. With `settingsBarPort`
    // reset, the result is simply expired.
    std::weak_ptr<SettingsWindowSettings> windowSettings() const override {
        return settingsBarPort;
    }
    // Makes a new handle at each call, so two results are different objects that lead to the same
    // bar. Resetting `settingsBarPort` turns the answer into null, and handles given out earlier
    // go quiet once no other owner holds the bar.
    std::shared_ptr<SettingsWindowPresets> windowPresets() const override {
        return settingsBarPort ? std::make_shared<HandedPresets>(settingsBarPort) : nullptr;
    }
    std::shared_ptr<SettingsWindowExtensions> windowExtensions() const override {
        return settingsBarPort ? std::make_shared<HandedExtensions>(settingsBarPort) : nullptr;
    }

    bool dragActive = false;
    std::shared_ptr<FakeSettingsBar> settingsBarPort;
    StatusMenuNoticeFacts notices;
    DockEdge edgeValue;
    std::map<std::string, bool> settings;
    BarPresenceMode presence = BarPresenceMode::alwaysShown;
    std::optional<platform::Rect> zone;
    std::function<void()> pendingShutdown;
    // Filled by the harness's `makeController`, not by this class. A test calls these to play the
    // controller reporting back to the shell.
    ControllerCallbacks callbacks;

private:
    void note(std::string line) { trace_->push_back(std::move(line)); }
    Trace trace_;
};

class FakeWorld final : public WorldPort {
public:
    explicit FakeWorld(Trace trace) : trace_(std::move(trace)) {}
    // Keeps the three callables for a test to call as the world's reports. None of the other
    // methods calls them, so `refreshTick` and `start` cause no roster or active change by
    // themselves.
    void setCallbacks(std::function<void()> roster, std::function<void()> active,
                      std::function<void()> capture) override {
        trace_->push_back("world.setCallbacks");
        onRoster = std::move(roster);
        onActive = std::move(active);
        onCapture = std::move(capture);
    }
    void refreshTick() override { trace_->push_back("world.refreshTick"); }
    void noteEdge() override { trace_->push_back("world.noteEdge"); }
    void start() override { trace_->push_back("world.start"); }
    void stop() override { trace_->push_back("world.stop"); }

    std::function<void()> onRoster, onActive, onCapture;

private:
    Trace trace_;
};

class FakeReserve final : public ReserveCoordinatorPort {
public:
    explicit FakeReserve(Trace trace) : trace_(std::move(trace)) {}
    void subscribeToFrontmost() override { trace_->push_back("reserve.subscribe"); }
    void reserveFrontmostWindow() override { trace_->push_back("reserve.reserveFrontmost"); }
    void unsubscribe() override { trace_->push_back("reserve.unsubscribe"); }

private:
    Trace trace_;
};

class FakeLedger final : public MinimizedLedgerPort {
public:
    explicit FakeLedger(Trace trace) : trace_(std::move(trace)) {}
    void start() override { trace_->push_back("ledger.start"); }
    void stop() override { trace_->push_back("ledger.stop"); }

private:
    Trace trace_;
};

class FakeGrants final : public GrantReaderPort {
public:
    explicit FakeGrants(Trace trace) : trace_(std::move(trace)) {}
    // Reads `state` at the moment of the call. Kinds other than axTrust are answered from
    // `screenCapture`.
    bool isGranted(GrantKind kind) const override {
        return kind == GrantKind::axTrust ? state.axTrust : state.screenCapture;
    }
    // Records the request and grants nothing. A test that plays the user agreeing changes `state`
    // and then calls `onChange`.
    void request(GrantKind kind) override {
        trace_->push_back(kind == GrantKind::axTrust ? "grants.request axTrust"
                                                     : "grants.request screenCapture");
    }
    void startRecheck(std::function<void(GrantState)> change) override {
        trace_->push_back("grants.startRecheck");
        onChange = std::move(change);
    }
    // Does not call `onChange`, even when `state` has changed since the last look, so the report
    // of a change stays in the test's hands.
    void recheck() override { trace_->push_back("grants.recheck"); }
    std::optional<GrantState> current() const override { return state; }

    GrantState state;
    std::function<void(GrantState)> onChange;

private:
    Trace trace_;
};

class FakeStatusItem final : public StatusItemPort {
public:
    explicit FakeStatusItem(Trace trace) : trace_(std::move(trace)) {}
    // Keeps the builder rather than running it; the menu is built later, in `open`. Installing
    // again replaces the builder.
    void install(std::function<void(platform::Menu&)> build) override {
        trace_->push_back("statusItem.install");
        buildMenu = std::move(build);
        installed = true;
    }
    void setToolTip(const std::string& text) override { toolTip = text; }
    // Counted instead of traced, so refreshes do not add lines between the start-up and tear-down
    // steps. The builder is not run here.
    void refreshMenu() override { ++refreshes; }
    // Clears `installed` but keeps `buildMenu`, so `open` still builds a menu after the item has
    // been removed. Check `isInstalled` to tell the two states apart.
    void remove() override {
        trace_->push_back("statusItem.remove");
        installed = false;
    }
    bool isInstalled() const override { return installed; }

    // The menu as it would open now.
    platform::Menu open() {
        platform::Menu menu;
        if (buildMenu) {
            buildMenu(menu);
        }
        return menu;
    }

    std::function<void(platform::Menu&)> buildMenu;
    std::string toolTip;
    int refreshes = 0;
    bool installed = false;

private:
    Trace trace_;
};

class FakeApplication final : public ApplicationPort {
public:
    explicit FakeApplication(Trace trace) : trace_(std::move(trace)) {}
    void setActivationPolicy(ActivationPolicy policy) override {
        trace_->push_back(policy == ActivationPolicy::regular ? "app.policy regular"
                                                              : "app.policy accessory");
    }
    // Returns to the caller, so the test process goes on and so does whatever code follows the
    // call. The status appears in the trace, for example "app.terminate 0".
    void terminate(int status) override {
        trace_->push_back("app.terminate " + std::to_string(status));
    }

private:
    Trace trace_;
};

class FakeLaunchAtLogin final : public LaunchAtLoginPort {
public:
    bool isEnabled() const override { return enabled; }
    // An empty optional means success, a text is the reason for failure. While `refuse` is set the
    // answer is "refused" and `enabled` keeps its old value, so a test can check that the shell
    // shows the real state and not the one asked for.
    std::optional<std::string> setEnabled(bool value) override {
        if (refuse) {
            return std::string("refused");
        }
        enabled = value;
        return std::nullopt;
    }
    bool enabled = false;
    bool refuse = false;
};

// The updater behind the update controller: keeps the two parties it was made with, so a test
// plays the updater's side of a cycle, and records what it is asked in `calls` (its start in the
// shared trace too, where the start-up's order shows).
class FakeUpdater final : public UpdaterPort {
public:
    // Both parties are held by reference, so they must outlive the updater.
    FakeUpdater(Trace trace, platform::update::UpdaterDelegate& delegate,
                platform::update::UpdaterUserInterface& ui)
        : delegate(delegate), ui(ui), trace_(std::move(trace)) {}
    std::optional<platform::update::UpdateError> start() override {
        trace_->push_back("updater.start");
        return startError;
    }
    // Opens a session and leaves it open: no result comes until a test calls `finishCycle` or
    // something calls `cancel`.
    void checkForUpdates() override {
        calls.push_back("check");
        inSession = true;
    }
    bool sessionInProgress() const override { return inSession; }
    void cancel() override {
        calls.push_back("cancel");
        // The call is recorded either way, but a cycle is ended just when one is under way.
        // Cancelling while idle therefore sends no `cycleFinished`.
        if (inSession) {
            finishCycle(platform::update::UpdateError::make(
                platform::update::UpdateErrorCode::declinedByUser));
        }
    }
    bool automaticallyChecksForUpdates() const override { return automatic; }
    void setAutomaticallyChecksForUpdates(bool on) override {
        calls.push_back(std::string("automatic ") + (on ? "true" : "false"));
        automatic = on;
    }
    // Ends the cycle under way as the updater does, last.
    void finishCycle(std::optional<platform::update::UpdateError> error = std::nullopt) {
        // Cleared before the report, so a listener that asks `sessionInProgress` from within
        // `cycleFinished` sees false, and a new check begun there is not wiped out afterwards.
        inSession = false;
        ui.cycleFinished(error);
    }

    platform::update::UpdaterDelegate& delegate;
    platform::update::UpdaterUserInterface& ui;
    std::optional<platform::update::UpdateError> startError;
    bool automatic = false;
    bool inSession = false;
    std::vector<std::string> calls;

private:
    Trace trace_;
};

// A delegate over the fakes, with an environment set by the test.
struct ShellHarness {
    // The body runs after the member initializers below, so `trace`, `screens` and the other
    // ready-made members already exist here. Several closures capture `this`, so the harness must
    // stay at one address and outlive their use. The executor is kept by address and must outlive
    // it too.
    explicit ShellHarness(platform::Executor& executor) {
        controller = std::make_shared<FakeController>(trace);
        world = std::make_shared<FakeWorld>(trace);
        reserve = std::make_shared<FakeReserve>(trace);
        ledger = std::make_shared<FakeLedger>(trace);
        grants = std::make_shared<FakeGrants>(trace);
        statusItem = std::make_shared<FakeStatusItem>(trace);
        application = std::make_shared<FakeApplication>(trace);
        // The return type is written out because the two returns, std::nullopt and a std::string,
        // would not deduce to one type. The map is read at each call, so variables set after
        // construction are seen.
        deps.environment = [this](const std::string& name) -> std::optional<std::string> {
            const auto found = environment.find(name);
            if (found == environment.end()) {
                return std::nullopt;
            }
            return found->second;
        };
        deps.executor = &executor;
        deps.application = application;
        deps.launchProbeChain = [this] {
            trace->push_back("probeChain");
            return probeTakesLaunch;
        };
        // Ports assigned directly are fixed from here on: replacing the harness's own `grants`
        // pointer later would leave `deps` with the old one. The world and the controller are
        // looked up when their makers run.
        deps.grants = grants;
        deps.screens = screens;
        deps.workspace = desktop;
        deps.makeWorld = [this] {
            trace->push_back("makeWorld");
            return world;
        };
        deps.makeController =
            [this](const ScreenMetrics& screen,
                   ControllerCallbacks callbacks) -> std::shared_ptr<BarControllerPort> {
            // Traces the height of the visible frame, not of the full one. For the primary screen
            // staged below that is 770 and not 800.
            trace->push_back("makeController " +
                             std::to_string(static_cast<int>(screen.visibleFrame.size.height)));
            // Stored even when `withController` is false, so a test can still reach the callbacks
            // after the shell was given no controller.
            controller->callbacks = std::move(callbacks);
            return withController ? controller : nullptr;
        };
        deps.minimizedLedger = ledger;
        deps.statusItem = statusItem;
        deps.reserve = reserve;
        deps.launchAtLogin = launchAtLogin;
        deps.alerts = alerts;
        deps.defaults = defaults;
        deps.defaultThickness = [] { return 64.0; };
        deps.setConfigOverridePath = [this](const std::string& path) {
            trace->push_back("configOverride " + path);
        };
        deps.allowPanelDisplay = [this] { trace->push_back("panels.allow"); };
        deps.makeUpdater = [this](platform::update::UpdaterDelegate& delegate,
                                  platform::update::UpdaterUserInterface& ui) {
            auto made = std::make_unique<FakeUpdater>(trace, delegate, ui);
            // Set before the updater is handed over, so its `start` already answers with the
            // staged error.
            made->startError = updaterStartError;
            // Taken before the return gives ownership away. The pointer is valid just as long as
            // the new owner keeps the updater.
            updater = made.get();
            return made;
        };
        deps.programName = "vorlane";
        // Records the path and starts no process.
        deps.relaunch = [this](const std::filesystem::path& program) {
            trace->push_back("relaunch " + program.string());
        };
    }

    // Nothing of the delegate exists until this is called, so a test can first set `environment`,
    // the flags and `deps`.
    std::shared_ptr<AppDelegate> make() {
        delegate = AppDelegate::create(deps);
        return delegate;
    }

    Trace trace = std::make_shared<std::vector<std::string>>();
    std::map<std::string, std::string> environment;
    bool probeTakesLaunch = false;
    bool withController = true;
    std::shared_ptr<FakeController> controller;
    std::shared_ptr<FakeWorld> world;
    std::shared_ptr<FakeReserve> reserve;
    std::shared_ptr<FakeLedger> ledger;
    std::shared_ptr<FakeGrants> grants;
    std::shared_ptr<FakeStatusItem> statusItem;
    std::shared_ptr<FakeApplication> application;
    std::shared_ptr<FakeLaunchAtLogin> launchAtLogin = std::make_shared<FakeLaunchAtLogin>();
    std::shared_ptr<platform::ScriptedAlertPresenter> alerts =
        std::make_shared<platform::ScriptedAlertPresenter>();
    std::shared_ptr<platform::InMemoryUserDefaults> defaults =
        std::make_shared<platform::InMemoryUserDefaults>();
    // One primary screen of 1280 by 800 whose visible frame is 30 shorter. As y counts up from the
    // bottom, the strip left out lies along the top.
    std::shared_ptr<platform::SimulatedScreens> screens =
        std::make_shared<platform::SimulatedScreens>(
            std::vector<platform::Screen>{{platform::Rect{{0, 0}, {1280, 800}},
                                           platform::Rect{{0, 0}, {1280, 770}}, 1.0, "primary"}});
    std::shared_ptr<platform::SimulatedDesktop> desktop = platform::SimulatedDesktop::create();
    // What the updater's start answers (why this copy cannot update), and the updater made.
    std::optional<platform::update::UpdateError> updaterStartError;
    FakeUpdater* updater = nullptr;
    ShellDependencies deps;
    // Declared last, so it is released first: the harness lets go of the delegate while the fakes,
    // `deps` and the trace are still there.
    std::shared_ptr<AppDelegate> delegate;
};

} // namespace vorlane::shell::fakes
