// The live objects behind the shell's ports.
#include "Vorlane/Shell/ShellWiring.h"

#include "Engine/Extensions/Identity.h"
#include "Hosting/World/SpaceEnumeration.h"
#include "Hosting/World/WindowEnumeration.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainLoop.h"
#include "Platform/Simulated/SimulatedApplicationDirectory.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/TitledWindow.h"
#include "Platform/X11/DesktopChoice.h"
#include "Platform/X11/PingProbe.h"
#include "Platform/X11/StartupNotifyingDirectory.h"
#include "Platform/X11/X11Desktop.h"
#include "Platform/X11/X11GlobalHotkeys.h"
#include "Vorlane/Shell/SimulatedDocumentWorkspace.h"
#include "Vorlane/Shell/SimulatedFileOpening.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace vorlane::shell {

namespace {

// The screens' y grows upward from the primary screen's bottom edge; the window server's grows
// downward from its top edge.
std::vector<platform::ScreenArea> windowServerAreas(const std::vector<platform::Screen>& screens) {
    std::vector<platform::ScreenArea> areas;
    if (screens.empty()) {
        return areas;
    }
    const double primaryHeight = screens.front().frame.height();
    const auto flipped = [primaryHeight](platform::Rect rect) {
        rect.origin.y = primaryHeight - rect.maxY();
        return rect;
    };
    for (const auto& screen : screens) {
        areas.push_back({flipped(screen.frame), flipped(screen.visibleFrame)});
    }
    return areas;
}

} // namespace

namespace {

// The live X11 desktop's parts: the program's own application and windows, launches announced
// through startup notification, the ping probe, the main loop's reading of the connection, the
// pointer, the handlers of a file and the global hotkeys.
void wireLiveDesktop(ChosenDesktop& result,
                     const std::shared_ptr<platform::x11::X11Desktop>& live) {
    live->setOwnApplication(std::string(Identity::bundleID), "Vorlane");
    live->setProgramWindows([](std::uint32_t window) { return platform::isProgramWindow(window); });
    result.owner = live;
    result.withoutWindowManager = live->runsWithoutWindowManager();
    result.launchingThroughDesktop = [weak = std::weak_ptr<platform::x11::X11Desktop>(live)](
                                         std::shared_ptr<platform::ApplicationDirectory> directory)
        -> std::shared_ptr<platform::ApplicationDirectory> {
        return std::make_shared<platform::x11::StartupNotifyingDirectory>(std::move(directory),
                                                                          weak);
    };
    result.probe = platform::x11::PingProbe::connect();
    result.followMainLoop =
        [weak = std::weak_ptr<platform::x11::X11Desktop>(live)](platform::Executor& executor) {
            const auto live = weak.lock();
            if (live && !live->readFromMainLoop(executor)) {
                platform::debugLog("desktop: the main loop cannot read the X11 connection");
            }
        };
    result.stopFollowing = [weak = std::weak_ptr<platform::x11::X11Desktop>(live)] {
        if (const auto live = weak.lock()) {
            live->stopReadingFromMainLoop();
        }
    };
    result.pointerButtonHeld = [weak = std::weak_ptr<platform::x11::X11Desktop>(live)] {
        const auto live = weak.lock();
        return live && live->pointerButtonHeld();
    };
    result.applicationsForFile =
        [weak = std::weak_ptr<platform::x11::X11Desktop>(live)](const std::string& path) {
            const auto live = weak.lock();
            return live ? live->applicationsForFile(path) : std::vector<std::string>{};
        };
    result.hotkeys = [](platform::Executor& executor) -> std::shared_ptr<platform::GlobalHotkeys> {
        return platform::x11::X11GlobalHotkeys::start(executor);
    };
}

// The simulated desktop's parts: its own windows' pictures, the focus policy, the screens it
// follows, and the stage's fixtures that reveal, open and take files.
void wireSimulatedDesktop(
    ChosenDesktop& result, const std::shared_ptr<platform::SimulatedDesktop>& simulated,
    const std::shared_ptr<platform::SimulatedApplicationDirectory>& applications) {
    result.owner = simulated;
    result.probe = simulated;
    result.endProcess =
        [weak = std::weak_ptr<platform::SimulatedDesktop>(simulated)](std::int32_t pid) {
            const auto simulated = weak.lock();
            return simulated && simulated->forceTerminate(pid);
        };
    // Captures of the program's own windows give what its panels drew, alpha kept.
    simulated->setOwnWindowPictures([](std::uint32_t number, platform::CaptureVariant variant) {
        return platform::Panel::shownPicture(number, variant.nominalResolution);
    });
    // The toolkit has no window manager headless: the desktop's policy stands for one.
    platform::setKeyFocusRefused(simulated->refusesKeyFocus());
    result.applications = applications;
    result.followScreens = [weak = std::weak_ptr<platform::SimulatedDesktop>(simulated)](
                               std::shared_ptr<platform::Screens> screens) {
        const std::weak_ptr<platform::Screens> weakScreens = screens;
        const auto update = [weak, weakScreens] {
            const auto simulated = weak.lock();
            const auto screens = weakScreens.lock();
            if (simulated && screens) {
                simulated->setScreenAreas(windowServerAreas(screens->screens()));
            }
        };
        update();
        return screens ? screens->onChange(update) : std::shared_ptr<platform::Disposable>();
    };
    // The simulated desktop's fixture file manager lives on the main thread.
    result.revealInFiles = [weak = std::weak_ptr<platform::SimulatedDesktop>(simulated)](
                               const std::vector<std::string>& paths) {
        platform::mainExecutor().post([weak, paths] {
            if (const auto simulated = weak.lock()) {
                (void)simulated->revealInFiles(paths);
            }
        });
        return true;
    };
    // A document one of the stage's installed fixtures opens goes to that fixture, so a
    // headless run never starts a real program for it.
    result.openFile = [weak = std::weak_ptr<platform::SimulatedDesktop>(simulated),
                       directory = applications](std::string uri) {
        return openInSimulatedDesktop(weak, directory, std::move(uri), &platform::mainExecutor());
    };
    // What the staged applications open, so a file dropped on one of their items reaches it.
    const auto directory = applications;
    if (directory) {
        result.applicationsForFile = [directory](const std::string& path) {
            return simulatedApplicationsForFile(*directory, path);
        };
        result.documentWorkspace = [weak = std::weak_ptr<platform::SimulatedDesktop>(simulated),
                                    directory,
                                    reveal = result.revealInFiles](platform::Executor& executor) {
            return std::make_shared<SimulatedDocumentWorkspace>(weak, directory, reveal, executor);
        };
    }
}

} // namespace

ChosenDesktop chooseDesktop(platform::x11::DesktopEntriesReadAhead* entries) {
    auto chosen = platform::x11::chooseDesktop(nullptr, entries);
    ChosenDesktop result{chosen.services, nullptr, nullptr, nullptr};
    if (chosen.live) {
        wireLiveDesktop(result, chosen.live);
    } else {
        wireSimulatedDesktop(result, chosen.simulated, chosen.applications);
    }
    return result;
}

WorldRefreshAdapter::WorldRefreshAdapter(platform::DesktopServices desktop,
                                         platform::Executor& executor)
    : WorldRefreshAdapter(LiveDesktop{desktop, std::make_shared<WindowEnumeration>(desktop),
                                      std::make_shared<SpaceEnumeration>(desktop.spaces)},
                          std::make_shared<WorldModel>(), executor) {}

WorldRefreshAdapter::WorldRefreshAdapter(LiveDesktop live, std::shared_ptr<WorldModel> model,
                                         platform::Executor& executor)
    : executor_(executor) {
    refresher_ =
        WorldRefresh::create(std::move(model),
                             WorldRefreshServices{std::move(live.desktop), std::move(live.windows),
                                                  std::move(live.spaces)},
                             executor);
}

WorldRefreshAdapter::~WorldRefreshAdapter() {
    stop();
}

void WorldRefreshAdapter::setCallbacks(std::function<void()> onRosterChanged,
                                       std::function<void()> onActiveWindowChanged,
                                       std::function<void()> onCaptureRosterChanged) {
    // A retitled window's item shows its new title as a changed roster shows its windows: the
    // bar is projected again.
    refresher_->onTitleChanged = onRosterChanged;
    refresher_->onRosterChanged = std::move(onRosterChanged);
    refresher_->onActiveWindowChanged = std::move(onActiveWindowChanged);
    refresher_->onCaptureRosterChanged = std::move(onCaptureRosterChanged);
}

void WorldRefreshAdapter::refreshTick() {
    refresher_->refreshTick(executor_.wallNow());
}

void WorldRefreshAdapter::noteEdge() {
    refresher_->noteEdge(executor_.wallNow());
}

void WorldRefreshAdapter::start() {
    refresher_->start();
    if (platform::debugLogEnabled()) {
        std::weak_ptr<WorldRefresh> weak = refresher_;
        const auto beat = [weak] {
            if (auto refresher = weak.lock()) {
                platform::debugLog([&] {
                    return std::string("world loop ") +
                           (refresher->isRunning() ? "ticking" : "stopped") + ", " +
                           std::to_string(refresher->model()->windowIDs().size()) +
                           " windows known";
                });
            }
        };
        // One line at once, so a developer sees the loop started, then one a minute: a line a
        // second buries everything else in the log.
        beat();
        heartbeat_ = executor_.repeating(heartbeatPeriod, beat);
    }
}

void WorldRefreshAdapter::stop() {
    heartbeat_.cancel();
    refresher_->stop();
}

HostedLaunchAtLogin::HostedLaunchAtLogin(std::shared_ptr<LaunchAtLogin> launchAtLogin)
    : launchAtLogin_(std::move(launchAtLogin)) {}

std::shared_ptr<HostedLaunchAtLogin>
HostedLaunchAtLogin::forUser(std::shared_ptr<platform::UserDefaults> defaults) {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return nullptr;
    }
    try {
        auto registrar = std::make_shared<platform::XdgAutostartLoginItem>(
            platform::XdgAutostartLoginItem::configHomeFromEnvironment(), "vorlane", "Vorlane",
            executable);
        return std::make_shared<HostedLaunchAtLogin>(
            std::make_shared<LaunchAtLogin>(std::move(defaults), std::move(registrar)));
    } catch (const std::invalid_argument&) {
        return nullptr;
    }
}

bool HostedLaunchAtLogin::isEnabled() const {
    return launchAtLogin_->isEnabled();
}

std::optional<std::string> HostedLaunchAtLogin::setEnabled(bool enabled) {
    try {
        launchAtLogin_->setEnabled(enabled);
    } catch (const platform::LoginItemError& failure) {
        return std::string(failure.what());
    }
    return std::nullopt;
}

HostedMinimizedLedger::HostedMinimizedLedger(std::shared_ptr<MinimizedWindowLedger> ledger)
    : ledger_(std::move(ledger)) {}

void HostedMinimizedLedger::start() {
    ledger_->onChange = [this] {
        if (onChange) {
            onChange();
        }
    };
    ledger_->start();
}

void HostedMinimizedLedger::stop() {
    ledger_->onChange = nullptr;
    ledger_->stop();
}

void MainLoopApplication::terminate(int status) {
    platform::quitMainLoop(status);
}

} // namespace vorlane::shell
