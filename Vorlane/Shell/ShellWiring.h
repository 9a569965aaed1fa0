// The live objects behind the shell's ports: the desktop the program reads, the world refresher
// over it and the application object.
#pragma once

#include "Hosting/Interaction/DocumentWorkspace.h"
#include "Hosting/Services/LaunchAtLogin.h"
#include "Hosting/Services/MinimizedWindowLedger.h"
#include "Hosting/Services/WindowControl.h"
#include "Hosting/World/WorldRefresh.h"
#include "Platform/Applications/ApplicationDirectory.h"
#include "Platform/Desktop/DesktopServices.h"
#include "Platform/Input/GlobalHotkeys.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Screens.h"
#include "Vorlane/Shell/AppDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform::x11 {
class DesktopEntriesReadAhead;
}

namespace vorlane::shell {

// The desktop the program runs over, with whatever keeps it alive.
struct ChosenDesktop {
    platform::DesktopServices services;
    std::shared_ptr<void> owner;
    // The installed applications of the simulated desktop; null: the desktop entries of the
    // environment's data folders.
    std::shared_ptr<platform::ApplicationDirectory> applications;
    // Asks whether an application still answers; absent when none can be made.
    std::shared_ptr<platform::ResponsivenessProbe> probe;
    // The installed applications of the environment as this desktop launches them: on the live
    // desktop each launch is announced (startup notification) and its program counted as one
    // the bar started; the simulated desktop takes the directory as it is.
    std::function<std::shared_ptr<platform::ApplicationDirectory>(
        std::shared_ptr<platform::ApplicationDirectory>)>
        launchingThroughDesktop =
            [](std::shared_ptr<platform::ApplicationDirectory> directory) { return directory; };
    // Once the main loop runs, it reads the desktop's events as they come (the live desktop);
    // nothing for the simulated one.
    std::function<void(platform::Executor&)> followMainLoop = [](platform::Executor&) {};
    // Ends that reading, as the program ends on a signal that may take the X server too.
    std::function<void()> stopFollowing = [] {};
    // Ends an application of this desktop at once, by its process identifier; whether it ended.
    // Empty on the live desktop, whose identifiers name processes of this machine; the simulated
    // desktop's name the applications it stages, so ending one goes through it and never sends
    // a signal.
    std::function<bool(std::int32_t pid)> endProcess;
    // Whether a pointer button is held now; the simulated desktop has no pointer to hold.
    std::function<bool()> pointerButtonHeld = [] { return false; };
    // The desktop entries registered to open a file (its path); the simulated desktop has none.
    std::function<std::vector<std::string>(const std::string& path)> applicationsForFile =
        [](const std::string&) { return std::vector<std::string>{}; };
    // Shows files in the file manager, called from a worker; whether it was accepted. Empty: the
    // desktop's own file manager over the session bus.
    std::function<bool(const std::vector<std::string>& paths)> revealInFiles;
    // Opens a file URI in the application the desktop gives its type, on the main thread: its
    // answer, or none to leave the URI to the default handler. Empty: the default handler alone.
    std::function<platform::Task<std::optional<bool>>(std::string uri)> openFile;
    // The workspace that opens documents with an application; empty: the desktop entries'
    // launches through GIO (the simulated desktop's applications have no entries to launch).
    std::function<std::shared_ptr<DocumentWorkspace>(platform::Executor&)> documentWorkspace;
    // Where the bar's key combinations are claimed desktop-wide, presses posted to the executor;
    // none for the simulated desktop, whose keys never reach other programs.
    std::function<std::shared_ptr<platform::GlobalHotkeys>(platform::Executor&)> hotkeys =
        [](platform::Executor&) { return std::shared_ptr<platform::GlobalHotkeys>(); };
    // Gives the simulated desktop the program's screens, now and after each change while the
    // token lives, so the frames it keeps its windows inside are the screens the bar sees; none
    // for the live desktop, whose window manager knows its own.
    std::function<std::shared_ptr<platform::Disposable>(std::shared_ptr<platform::Screens>)>
        followScreens = [](std::shared_ptr<platform::Screens>) {
            return std::shared_ptr<platform::Disposable>();
        };
    // The live desktop found no window manager on the display.
    bool withoutWindowManager = false;
};

// The live X11 desktop when the display has a window manager, else the simulated one; the live
// one takes its installed desktop entries from `entries` when given.
ChosenDesktop chooseDesktop(platform::x11::DesktopEntriesReadAhead* entries = nullptr);

// The world refresher driven through the shell's port. With debug lines on, the log notes that
// the loop runs once at start and then once every `heartbeatPeriod`.
class WorldRefreshAdapter final : public WorldPort {
public:
    static constexpr platform::Duration heartbeatPeriod = std::chrono::minutes(1);

    WorldRefreshAdapter(platform::DesktopServices desktop, platform::Executor& executor);
    // Over a model and enumerations the live services share.
    WorldRefreshAdapter(LiveDesktop live, std::shared_ptr<WorldModel> model,
                        platform::Executor& executor);
    ~WorldRefreshAdapter() override;

    void setCallbacks(std::function<void()> onRosterChanged,
                      std::function<void()> onActiveWindowChanged,
                      std::function<void()> onCaptureRosterChanged) override;
    void refreshTick() override;
    void noteEdge() override;
    void start() override;
    void stop() override;

    const std::shared_ptr<WorldRefresh>& refresher() const { return refresher_; }

private:
    platform::Executor& executor_;
    std::shared_ptr<WorldRefresh> refresher_;
    platform::RepeatingTimer heartbeat_;
};

// Launch at login through the program-wide preference and its autostart entry.
class HostedLaunchAtLogin final : public LaunchAtLoginPort {
public:
    explicit HostedLaunchAtLogin(std::shared_ptr<LaunchAtLogin> launchAtLogin);
    // Over the user's autostart folder and this executable; null when the entry cannot be named.
    static std::shared_ptr<HostedLaunchAtLogin>
    forUser(std::shared_ptr<platform::UserDefaults> defaults);

    bool isEnabled() const override;
    std::optional<std::string> setEnabled(bool enabled) override;

private:
    std::shared_ptr<LaunchAtLogin> launchAtLogin_;
};

// The ledger of minimized windows over the desktop.
class HostedMinimizedLedger final : public MinimizedLedgerPort {
public:
    explicit HostedMinimizedLedger(std::shared_ptr<MinimizedWindowLedger> ledger);
    void start() override;
    void stop() override;

private:
    std::shared_ptr<MinimizedWindowLedger> ledger_;
};

// Ends the main loop.
class MainLoopApplication final : public ApplicationPort {
public:
    void setActivationPolicy(ActivationPolicy) override {}
    void terminate(int status) override;
};

} // namespace vorlane::shell
