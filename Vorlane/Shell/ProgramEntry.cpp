// The bar program's entry over the UI kit's application object.
#include "Vorlane/Shell/ProgramEntry.h"

#include "Engine/Surface/PanelDisplayAccess.h"
#include "Hosting/Canvas/CanvasEngineSwitches.h"
#include "Hosting/Input/X11GlobalEventSource.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/StoreDamageLedger.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/FirstPicture.h"
#include "Platform/Scheduling/MainLoop.h"
#include "Platform/Scheduling/TerminationSignals.h"
#include "Platform/Startup/HeapRest.h"
#include "Platform/Startup/StartupPages.h"
#include "Platform/Storage/InstanceLock.h"
#include "Platform/Storage/SupportDirectory.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/Alerts.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Images.h"
#include "Platform/UI/Renderer.h"
#include "Platform/UI/Screens.h"
#include "Platform/UI/ToolkitConnection.h"
#include "Platform/Web/WebEngine.h"
#include "Platform/X11/DesktopChoice.h"
#include "Platform/X11/DesktopEntries.h"
#include "Platform/X11/GlobalInputSource.h"
#include "Platform/X11/X11DesktopBackground.h"
#include "Platform/X11/X11PanelWindowSystem.h"
#include "Vorlane/Shell/AppDelegate.h"
#include "Vorlane/Shell/BarLock.h"
#include "Vorlane/Shell/LiveBar.h"
#include "Vorlane/Shell/ShellWiring.h"
#include "Vorlane/Shell/TrayStatusItem.h"

#include <spawn.h>
#include <syslog.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

extern char** environ;

namespace vorlane {

namespace {

// A signal ends the bar within five seconds whatever its main loop does. From the signal to the
// loop's end and teardown the clean quit takes a few tenths of a second, in the sanitizer build
// too, so three seconds to answer and finish leave it ample room; the writes still under way then
// get half a second more to land.
constexpr platform::TerminationWatchdogTimes terminationWatchdogTimes{
    .grace = std::chrono::seconds(3),
    .writesInFlight = std::chrono::milliseconds(500),
};

// How long the work put off until the bar's first picture waits for it at most: a start whose
// first refresh never draws still gets its tray icon and its session bus.
constexpr auto firstPictureLimit = std::chrono::seconds(3);
// How long after start-up the code pages it alone ran are paged out.
constexpr auto startUpSettled = std::chrono::seconds(10);
// What the looks kept for layers made afresh may still hold once the bar is quiet: room for the
// bar's own items and an open tower's cells, not for what a burst of windows drew.
constexpr std::int64_t quietKeptLookBytes = 512 * 1024;

// The planted fault that holds the main loop for good on its first turn after start-up, as a
// library call that deadlocked would: nothing the loop should do runs again, signals included.
constexpr std::string_view mainLoopHeldFault = "main-loop-held-after-start";
// The same hold, but only once the user first switches to another desktop: a stall that starts
// in the middle of a session, after the bar has answered everything before it.
constexpr std::string_view mainLoopHeldOnDesktopSwitchFault = "main-loop-held-on-desktop-switch";

[[noreturn]] void holdMainLoop(std::string_view fault) {
    std::cerr << "planted fault " << fault << ": the main loop is held from here on" << std::endl;
    std::mutex never;
    std::condition_variable wakes;
    std::unique_lock lock(never);
    wakes.wait(lock, [] { return false; });
    std::abort();
}

// Other programs' input reaches the bar's monitors once its first picture is drawn: taking it
// opens a connection and a reading thread of its own, which that picture need not wait for.
class GlobalEventsAfterFirstPicture final : public platform::GlobalEventSource {
public:
    explicit GlobalEventsAfterFirstPicture(std::shared_ptr<platform::GlobalEventSource> source)
        : source_(std::move(source)) {}

    std::shared_ptr<platform::Disposable>
    start(std::function<void(const platform::Event&)> sink) override {
        return platform::subscribeAfterFirstPicture(
            [source = source_, sink = std::move(sink)] { return source->start(sink); });
    }

private:
    std::shared_ptr<platform::GlobalEventSource> source_;
};

// Other programs' input for the global monitors (Focus mode's peek key and pointer, among
// others): the X server's raw input on a connection of its own. Without a reachable display or
// XInput 2 the global monitors stay silent.
void installGlobalEvents(platform::Executor& executor) {
    auto raw = platform::x11::X11GlobalInputSource::start(executor);
    if (!raw) {
        return;
    }
    const auto screens = std::make_shared<platform::QtScreens>();
    platform::EventMonitors::shared().setGlobalSource(
        std::make_shared<GlobalEventsAfterFirstPicture>(
            std::make_shared<X11GlobalEventSource>(std::move(raw), [screens] {
                const auto primary = screens->primary();
                return primary ? primary->frame.height() : 0.0;
            })));
}

// A bar built without its self-checks: a probe launch is refused before anything is read or
// written, every other launch has no probes to wire.
class ProbesLeftOut final : public shell::ProgramProbes {
public:
    explicit ProbesLeftOut(bool probeLaunch) : probeLaunch_(probeLaunch) {}

    std::optional<int> prepare(std::ostream& out) override {
        if (!probeLaunch_) {
            return std::nullopt;
        }
        out << shell::probesLeftOutLine << std::endl;
        return 2;
    }
    void wire(shell::ShellDependencies&, platform::Executor&, const shell::ChosenDesktop&,
              std::function<std::weak_ptr<shell::AppDelegate>()>,
              std::function<std::shared_ptr<BarController>()>) override {}

private:
    bool probeLaunch_;
};

// The installed version a relaunch starts, in a session of its own so that it outlives this
// process.
void startDetached(const std::filesystem::path& program) {
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) {
        return;
    }
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    pid_t child = 0;
    const int failed = posix_spawn(&child, path.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        std::cerr << "vorlane: could not start " << path << ": " << std::strerror(failed)
                  << std::endl;
    }
}

// The version the user chose to relaunch into, started as this program's last act: once the bar
// has let go of its lock (else the new one would find a bar running and leave at once) and the
// application object has closed its display connection with the keys and selections it holds.
struct RelaunchAtExit {
    RelaunchAtExit() = default;
    RelaunchAtExit(const RelaunchAtExit&) = delete;
    RelaunchAtExit& operator=(const RelaunchAtExit&) = delete;
    ~RelaunchAtExit() {
        if (program) {
            startDetached(*program);
        }
    }
    std::optional<std::filesystem::path> program;
};

// A developer who asked for debug lines also sees them on the terminal that started the
// program, which matters where no system log daemon runs (a headless session).
void openDebugLogSink() {
    if (platform::debugLogEnabled()) {
        openlog("vorlane", LOG_PID | LOG_PERROR, LOG_USER);
        platform::setDebugLogSink([](std::string_view line) {
            syslog(LOG_DEBUG, "%.*s", static_cast<int>(line.size()), line.data());
        });
    }
}

// What the shell takes of the live bar: its world, its controller, its reserve and the
// services it offers.
void wireLiveBar(shell::ShellDependencies& deps, const std::shared_ptr<shell::LiveBar>& live) {
    // A probe's fixture bar is the program's bar over the probe's own window, Space and
    // application services: every other service comes from here.
    setProgramBarBaseMaker(
        [weakLive = std::weak_ptr<shell::LiveBar>(live)]() -> std::optional<ProgramBarBase> {
            if (const auto bar = weakLive.lock()) {
                return bar->programBarBase();
            }
            return std::nullopt;
        });
    deps.makeWorld = [live] { return live->makeWorld(); };
    deps.makeController = [live](const ScreenMetrics& screen,
                                 shell::ControllerCallbacks callbacks) {
        return live->makeController(screen, std::move(callbacks));
    };
    deps.reserve = live->reserve();
    deps.declareReservedZone = [weakLive = std::weak_ptr<shell::LiveBar>(live)](
                                   const std::optional<platform::Rect>& zone, const DockEdge& edge,
                                   const ScreenMetrics& screen) {
        if (const auto bar = weakLive.lock()) {
            bar->declareReservedZone(zone, edge, screen);
        }
    };
    deps.statusItem = std::make_shared<shell::TrayStatusItem>();
    deps.alerts = std::make_shared<platform::QtAlertPresenter>();
    deps.launchAtLogin = shell::HostedLaunchAtLogin::forUser(deps.defaults);
    deps.minimizedLedger = live->minimizedLedger();
    deps.storeDamages = [] { return StoreDamageLedger::shared()->reports(); };
    deps.revealFile = [weakLive =
                           std::weak_ptr<shell::LiveBar>(live)](const std::filesystem::path& file) {
        if (const auto bar = weakLive.lock()) {
            bar->revealFile(file);
        }
    };
}

// The updater replaces the running executable, so it is offered only where that file is known.
void wireUpdater(shell::ShellDependencies& deps) {
    std::error_code noExecutable;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", noExecutable);
    if (!noExecutable) {
        deps.makeUpdater = shell::platformUpdaterMaker(executable, deps.defaults);
        deps.programName = executable.filename().string();
    }
}

// Memory a quiet bar no longer needs goes back to the system: start-up's pages once, a burst's
// each time the bar is quiet again.
void handBackAfterBursts(platform::Executor& executor,
                         std::shared_ptr<platform::HeapRest>& heapRest,
                         std::shared_ptr<void>& heapTurns) {
    // By then the first render, the application index and the icons have long settled: the
    // pages of code and constants only start-up touched are handed back, to be read back
    // from their files if touched again.
    executor.schedule(startUpSettled, [] { (void)platform::pageOutIdlePages(); });
    // What a burst freed (long titles, a flood of signals, many windows gone) is handed
    // back once the bar is quiet again, and so is the code it ran: pages of the program and
    // its libraries that only the burst's paths touched stay resident until handed back.
    heapRest = platform::HeapRest::make(executor, [] {
        (void)platform::Renderer::shedKeptLooks(quietKeptLookBytes);
        (void)platform::trimFreeHeap();
        (void)platform::pageOutIdlePages();
    });
    heapTurns =
        platform::observeMainLoopTurns([weak = std::weak_ptr<platform::HeapRest>(heapRest)] {
            if (const auto rest = weak.lock()) {
                rest->turned();
            }
        });
}

// The planted faults that hold the main loop, at once or on a desktop switch; what holds the
// second must be kept for as long as it is to fire.
std::shared_ptr<platform::Disposable> armMainLoopFaults(platform::Executor& executor,
                                                        const shell::ChosenDesktop& desktop) {
    if (platform::plantedFault(mainLoopHeldFault)) {
        executor.post([] { holdMainLoop(mainLoopHeldFault); });
    }
    if (platform::plantedFault(platform::threadsHeldAsByADebuggerFault)) {
        executor.post([] { holdMainLoop(platform::threadsHeldAsByADebuggerFault); });
    }
    if (platform::plantedFault(mainLoopHeldOnDesktopSwitchFault) && desktop.services.workspace) {
        return desktop.services.workspace->observe([](const platform::WorkspaceEvent& event) {
            if (event.kind == platform::WorkspaceEventKind::activeSpaceChanged) {
                holdMainLoop(mainLoopHeldOnDesktopSwitchFault);
            }
        });
    }
    return nullptr;
}

// What lives while the main loop runs: the live bar, the delegate over it and what they hold,
// made once the loop's executor exists and ended while it is still there.
struct ProgramRun {
    const shell::ChosenDesktop& desktop;
    shell::ProgramProbes& selfChecks;
    RelaunchAtExit& relaunch;
    const std::function<void(shell::AppDelegate&)>& started;
    std::shared_ptr<shell::LiveBar> live;
    std::shared_ptr<shell::AppDelegate> delegate;
    // The program's own windows' pointer and key events, through the event monitors (the bar's
    // clicks, scrolls and right clicks reach its input router this way).
    std::unique_ptr<platform::LiveEventInput> input;
    std::shared_ptr<platform::Disposable> heldOnDesktopSwitch;
    std::shared_ptr<platform::Disposable> screensFollowed;
    std::shared_ptr<platform::HeapRest> heapRest;
    std::shared_ptr<void> heapTurns;
    // Where the bar's settled length is kept between starts; none for a probe launch, which keeps
    // to its scratch stores.
    std::optional<std::filesystem::path> barLengthFile;

    void start(platform::Executor& executor) {
        // What the bar's first picture does not show waits until it is drawn.
        platform::holdUntilFirstPicture(executor, firstPictureLimit);
        desktop.followMainLoop(executor);
        input = std::make_unique<platform::LiveEventInput>();
        installGlobalEvents(executor);
        shell::ShellDependencies deps;
        deps.environment = shell::processEnvironment();
        deps.executor = &executor;
        deps.application = std::make_shared<shell::MainLoopApplication>();
        deps.allowPanelDisplay = &PanelDisplayAccess::allow;
        // Every launch, not only a probe's: the named file is then the bar's whole configuration,
        // read at start and written on each save, and the support folder's file is left alone.
        deps.setConfigOverridePath = [](const std::string& path) {
            ConfigStore::setTestOverrideURL(std::filesystem::path(path));
        };
        // The delegate is made below, before the probes start their hooks.
        selfChecks.wire(
            deps, executor, desktop, [this] { return std::weak_ptr<shell::AppDelegate>(delegate); },
            [this]() -> std::shared_ptr<BarController> {
                return live ? live->controller() : nullptr;
            });
        deps.screens = std::make_shared<platform::QtScreens>();
        screensFollowed = desktop.followScreens(deps.screens);
        deps.workspace = desktop.services.workspace;
        deps.withoutWindowManager = desktop.withoutWindowManager;
        deps.defaults =
            platform::JsonFileUserDefaultsSuites(platform::configDirectory()).standard();
        live = std::make_shared<shell::LiveBar>(desktop, deps.defaults, executor);
        if (barLengthFile) {
            live->keepBarLengthIn(*barLengthFile);
        }
        wireLiveBar(deps, live);
        wireUpdater(deps);
        deps.relaunch = [this](const std::filesystem::path& program) {
            relaunch.program = program;
            if (delegate) {
                delegate->requestQuit();
            }
        };
        delegate = shell::AppDelegate::create(std::move(deps));
        delegate->startUp();
        // The bar's views speak for themselves to screen readers through the toolkit's
        // accessibility; without the export its panels offer assistive technologies nothing.
        // Installed once the bar's first picture is drawn: starting the bridge connects to the
        // session bus and waits there (where none runs, while its launcher is forked), which held
        // the bar's first map by milliseconds, and what the bridge reads of the panels is there
        // by then.
        platform::afterFirstPicture(platform::installAccessibilityExport);
        handBackAfterBursts(executor, heapRest, heapTurns);
        if (started) {
            started(*delegate);
        }
        heldOnDesktopSwitch = armMainLoopFaults(executor, desktop);
    }

    // The live services' workers finish the work they hold, and its results are handed to the
    // loop's executor rather than to a freed one.
    void finish() {
        platform::releaseFirstPictureHold();
        heldOnDesktopSwitch.reset();
        screensFollowed.reset();
        heapTurns.reset();
        heapRest.reset();
        if (delegate) {
            delegate->willTerminate();
        }
        delegate.reset();
        // The loop's executor ends with it; the desktop, which may serve a bar started again
        // in this process, must schedule nothing more on it.
        desktop.stopFollowing();
        setProgramBarBaseMaker({});
        live.reset();
        input.reset();
        platform::EventMonitors::shared().setGlobalSource(nullptr);
    }
};

} // namespace

int runBarProgram(int argc, char* argv[], const std::function<void(shell::AppDelegate&)>& started,
                  const shell::ProgramProbesMaker& makeProbes) {
    // Before any thread starts: each would otherwise reserve an arena of its own.
    platform::useFewHeapArenas();
    // Before anything resolves a per-user folder or starts a thread: a probe launch moves its
    // stores and folders into a scratch root by changing the environment.
    const auto probeLaunch = probes::ProbeLaunch::current(argc, argv);
    const std::unique_ptr<shell::ProgramProbes> selfChecks =
        makeProbes ? makeProbes(probeLaunch)
                   : std::make_unique<ProbesLeftOut>(probes::isProbeLaunch(probeLaunch));
    if (const auto refused = selfChecks->prepare(std::cout)) {
        return *refused;
    }
    // The background's web canvas learns its scheme and switches only before the application
    // object exists; its engine starts with the first canvas, not here.
    platform::prepareWebEngine({.extraSwitches = CanvasEngineSwitches::all()});
    // The live desktop's installed desktop entries are read while the application object is
    // made, on a thread of their own, which reads the environment and the locale: the toolkit
    // takes DESKTOP_STARTUP_ID out of the environment as it connects to the display, so with one
    // set the thread starts once the object is made; and the object sets the locale from the
    // environment first thing, which is done here, before the thread starts, so the toolkit's
    // setting changes nothing the thread reads.
    std::optional<platform::x11::DesktopEntriesReadAhead> desktopEntries;
    const bool readEntriesAhead = platform::x11::liveDesktopWanted();
    const bool toolkitChangesEnvironment = std::getenv("DESKTOP_STARTUP_ID") != nullptr;
    if (readEntriesAhead && !toolkitChangesEnvironment) {
        std::setlocale(LC_ALL, "");
        desktopEntries.emplace();
    }
    // Made before the application object, so it acts after that object and the bar's lock are
    // gone.
    RelaunchAtExit relaunch;
    // The program lives in the tray: closing a window (settings, an alert) must not end it.
    const platform::GuiApplication application(argc, argv, "Vorlane",
                                               {.quitOnLastWindowClosed = false});
    if (readEntriesAhead && toolkitChangesEnvironment) {
        desktopEntries.emplace();
    }
    openDebugLogSink();
    // What this start keeps for the next in the cache folder; a probe launch keeps to its
    // scratch stores, and without a home folder there is none. The icons drawn are read back
    // instead of drawn again: an application's vector icon with text loads the font machinery,
    // which cost the first picture more than the rest of its drawing.
    std::optional<std::filesystem::path> keptForNextStart;
    if (!probes::isProbeLaunch(probeLaunch)) {
        try {
            keptForNextStart = platform::cacheDirectory();
        } catch (const std::exception&) {
            // Each start draws its icons and lays its bar out from the empty length.
        }
    }
    if (keptForNextStart) {
        platform::Images::keepDrawnIconsIn(*keptForNextStart / "Icons");
    }

    // One bar per desktop and user: a second start on the same display leaves at once, before it
    // draws or writes anything. A probe launch keeps to its own scratch stores and is neither
    // refused nor counted; a bar drawn off any display (the offscreen platform) is no bar on it.
    std::unique_ptr<platform::InstanceLock> barLock;
    if (!probes::isProbeLaunch(probeLaunch) && application.drawsOnXServer()) {
        auto taken = shell::takeBarLock(shell::processEnvironment(), platform::runtimeDirectory(),
                                        std::cout);
        if (!taken) {
            return 0;
        }
        barLock = std::move(*taken);
    }
    // The panels' window-system requests go through the X11 backend, over Qt's own connection.
    platform::setPanelWindowSystem(
        platform::x11::X11PanelWindowSystem::over(platform::toolkitX11Connection()));
    // From here on it follows what it can from the toolkit's events, so the start's readings of
    // the screen's strips are made once.
    platform::handToolkitEventsToWindowSystem();
    // The wallpaper a frosted or glass bar blurs where no compositing manager blurs for it.
    if (platform::toolkitX11Connection() != nullptr) {
        platform::setDesktopBackground(platform::x11::X11DesktopBackground::open());
    }
    const auto desktop = shell::chooseDesktop(desktopEntries ? &*desktopEntries : nullptr);
    ProgramRun run{desktop, *selfChecks, relaunch, started};
    if (keptForNextStart) {
        run.barLengthFile = *keptForNextStart / "Bar Length";
    }
    // SIGTERM and SIGINT end the program the way "Quit Vorlane" does: the bar's state written,
    // what it started ended, status 0. When the loop does not get that done within the grace (it
    // is held), or a second signal comes meanwhile, the watch's own thread ends the program with
    // the state it last saved, and says so on stderr.
    const platform::TerminationSignalWatch terminationWatch(
        [&run, &desktop](int) {
            // The signal may be the X server's end too (Ctrl-C reaches the whole group): no
            // round trip to it may hold the loop while the bar ends.
            desktop.stopFollowing();
            if (run.delegate) {
                run.delegate->requestQuit();
            } else {
                platform::quitMainLoop(0);
            }
        },
        terminationWatchdogTimes);
    const int status = platform::runMainLoop(
        [&run](platform::Executor& executor) { run.start(executor); }, [&run] { run.finish(); });
    platform::setDesktopBackground(nullptr);
    platform::setPanelWindowSystem(nullptr);
    return status;
}

} // namespace vorlane
