// The live services, the bar controller over them, and its adapter to the shell's port.
#include "Vorlane/Shell/LiveBar.h"
#include "Vorlane/Shell/RunnerProgram.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Geometry/BarGeometry.h"
#include "Engine/Model/HostServiceKeys.h"
#include "Hosting/Extensions/ExtensionScanner.h"
#include "Hosting/Files/DesktopOpener.h"
#include "Hosting/Files/FreedesktopTrash.h"
#include "Hosting/Files/LauncherEntryCounts.h"
#include "Hosting/Files/LiveBrowserProfileStore.h"
#include "Hosting/Files/LiveDocumentService.h"
#include "Hosting/Files/LiveFileProbe.h"
#include "Hosting/Files/LiveFolderService.h"
#include "Hosting/Files/LiveLinkService.h"
#include "Hosting/Files/LiveTrashService.h"
#include "Hosting/Files/LiveVolumeService.h"
#include "Hosting/Files/OnDemandStatusItemService.h"
#include "Hosting/Files/RecentItemsStores.h"
#include "Hosting/Files/SystemTrashSoundPlayer.h"
#include "Hosting/RunnerLink/SocketRunnerConnectionFactory.h"
#include "Hosting/Services/Grants.h"
#include "Hosting/Services/InstalledApplicationIndex.h"
#include "Hosting/Services/LiveAppService.h"
#include "Hosting/Services/LiveSpaceService.h"
#include "Hosting/Services/LiveWindowService.h"
#include "Hosting/Services/UnresponsivenessMonitor.h"
#include "Hosting/Trust/DetachedSignatureReader.h"
#include "Hosting/Trust/ExtensionTrustAnchor.h"
#include "Hosting/World/SpaceEnumeration.h"
#include "Hosting/World/WindowEnumeration.h"
#include "Platform/Applications/DesktopEntryDirectory.h"
#include "Platform/Files/DesktopHandlers.h"
#include "Platform/Files/Mounts.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/SupportDirectory.h"
#include "Platform/UI/Alerts.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/OpenPanels.h"
#include "Platform/X11/DesktopEntries.h"
#include "Vorlane/Background/WebCanvasPort.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/BuiltInFeatures.h"
#include "Vorlane/Controller/FocusModeController.h"
#include "Vorlane/Controller/SpaceReserveCoordinator.h"
#include "Vorlane/Presets/QtPresetPanels.h"
#include "Vorlane/Shell/SimulatedFileOpening.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"
#include "Vorlane/Wiring/ProgramFactories.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace vorlane::shell {
namespace {

// How long a reveal in the file manager waits for its answer.
constexpr int revealTimeoutMilliseconds = 2000;

// The monitor of applications that stopped answering, started and stopped as the bar needs it.
void addUnresponsivenessServices(BarControllerServices& services,
                                 const std::shared_ptr<UnresponsivenessMonitor>& unresponsiveness) {
    if (unresponsiveness) {
        services.unresponsiveness = unresponsiveness;
        const std::weak_ptr<UnresponsivenessMonitor> monitor = unresponsiveness;
        services.startUnresponsivenessMonitor = [monitor] {
            if (auto running = monitor.lock()) {
                running->start();
            }
        };
        services.stopUnresponsivenessMonitor = [monitor] {
            if (auto running = monitor.lock()) {
                running->stop();
            }
        };
    }
}

// The trash over the home folder's and each volume's trash, and what to tell a user whose desktop
// cannot show it.
LiveTrashService::Setup liveTrashSetup() {
    LiveTrashService::Setup trash{homeTrashFolder(), &LiveTrashService::liveVolumeTrashFolders,
                                  &LiveTrashService::systemTrashFile};
    trash.notices = &LiveTrashService::observeLiveTrash;
    trash.trashLocationOpens = platform::desktopAddressesScheme("trash");
    // An Open that showed nothing says why, and where the trashed files are to be found.
    trash.openRefused = [](const std::string& folder) {
        platform::Alert alert;
        alert.style = platform::AlertStyle::warning;
        alert.messageText = "Could not open the Trash.";
        alert.informativeText =
            folder.empty()
                ? "There is no trash folder in your home folder."
                : "No program is set up to show folders. The files in the Trash are in " + folder +
                      ".";
        alert.buttons = {platform::AlertButton{"OK", false}};
        (void)platform::QtAlertPresenter().runModal(alert);
    };
    return trash;
}

// A click on a kept application that did not start says why, as an Open of the Trash that showed
// nothing does.
void tellKeptStartRefused(const LiveAppService::KeptStartRefusal& refusal) {
    platform::Alert alert;
    alert.style = platform::AlertStyle::warning;
    alert.messageText = "Could not open " + refusal.bundleID + ".";
    if (refusal.commandLine) {
        std::string shown;
        for (const auto& argument : *refusal.commandLine) {
            shown += (shown.empty() ? "" : " ") + argument;
        }
        alert.informativeText = "It has no desktop entry, and the command it was kept with (" +
                                shown + ") could not be started: " + refusal.error + ".";
    } else {
        alert.informativeText =
            "It has no desktop entry, and no command to start it was kept with it. Start it "
            "yourself once, stop keeping it on the bar and keep it again while it runs, and the "
            "bar will start it the same way.";
    }
    alert.buttons = {platform::AlertButton{"OK", false}};
    (void)platform::QtAlertPresenter().runModal(alert);
}

// The extensions' trust anchor, folder and runner processes, and the services the bar answers
// runners with besides its own.
void addExtensionServices(BarControllerServices& services, const platform::UserDefaults& defaults,
                          platform::Worker& statusItemWorker) {
    // The anchor a user or a distribution set, else the shipped one; read once per start.
    const char* configDirs = std::getenv("XDG_CONFIG_DIRS");
    services.signatureReader =
        std::make_shared<const DetachedSignatureReader>(ExtensionTrustAnchor::chosen(
            defaults, ExtensionTrustAnchor::systemConfigFolders(
                          configDirs ? std::optional<std::string>(configDirs) : std::nullopt)));
    services.extensionsDirectory = ExtensionDirectory::url();
    // Extensions that may not run inside the bar each get a runner process of their own, started
    // from the runner program beside the bar's.
    services.runnerProcesses =
        [&statusItemWorker](std::shared_ptr<HostServiceCatalog> catalog,
                            std::function<void(const std::string&)> runnerLost) {
            RunnerProcesses processes;
            const auto program = RunnerProgram::path();
            if (!program) {
                return processes;
            }
            // An extension in a runner reads the tray's status items through the bar; the bus is
            // asked only once one does. The binding lasts as long as the catalog.
            (void)catalog->bind(std::make_shared<OnDemandStatusItemService>(statusItemWorker),
                                std::string(HostServiceKeys::statusItems));
            auto factory = std::make_shared<SocketRunnerConnectionFactory>(
                program->string(), std::make_shared<HostServiceEndpoint>(std::move(catalog)));
            factory->setOnRunnerDeath(std::move(runnerLost));
            processes.start =
                [factory](const std::string& id) -> std::shared_ptr<RunnerProcessTransport> {
                return factory->makeSocketTransport(id);
            };
            processes.end = [factory](const std::string& id) { factory->endRunner(id); };
            return processes;
        };
}

// Clicks, scrolls and right clicks on the bar: Qt's menus and alerts, and the applications'
// own commands from their desktop entries and menu bars.
input::ProgramInputServices
programInputServices(const ChosenDesktop& chosen,
                     const std::shared_ptr<platform::ApplicationDirectory>& directory,
                     platform::WorkerPool& menuWorkers, platform::WorkerPool& iconWorker,
                     const std::shared_ptr<DocumentWorkspace>& documents) {
    const auto& desktop = chosen.services;
    input::ProgramInputServices input;
    input.workspace = desktop.workspace;
    input.menuPresenter = std::make_shared<platform::QtMenuPresenter>();
    input.alertPresenter = std::make_shared<platform::QtAlertPresenter>();
    input.applicationDirectory = directory;
    input.menuBars = desktop.menus;
    input.menuWorker = &menuWorkers;
    input.iconWorker = &iconWorker;
    input.documents = documents;
    input.applicationsForFile = chosen.applicationsForFile;
    // Each application's own recent documents, from what the desktop's recently-used file held
    // when it was last read: a changed file is read again on a menu worker, so a menu never waits
    // for it. The first read starts here, before any menu asks.
    auto recentlyUsed = RecentlyUsedFile::make(menuWorkers);
    recentlyUsed->uses();
    input.recentDocumentURLs = [recentlyUsed](const std::string& applicationID) {
        return LiveRecentDocumentsStore::recentDocumentURLs(applicationID, *recentlyUsed);
    };
    return input;
}

// The bar's media background: the picked media's store and measures, and its web canvases.
BackgroundServices backgroundInputs(platform::WorkerPool& assetWorker,
                                    platform::WorkerPool& conversionWorker,
                                    platform::Executor& executor,
                                    const std::shared_ptr<platform::UserDefaults>& defaults) {
    BackgroundServices background;
    // The user's picked media lives in the "assets" folder of the support directory.
    const auto assetFolder = platform::supportDirectory() / "assets";
    background.worker = &assetWorker;
    background.conversionWorker = &conversionWorker;
    background.assets = std::make_shared<AssetStore>(assetFolder, assetWorker);
    background.measurements = AssetMeasurements::create(assetFolder, assetWorker, executor);
    background.canvases =
        std::make_shared<WebCanvasPort>(assetFolder, background.measurements, executor);
    background.hostedViews = WebCanvasPort::hostedViews();
    background.openPanels = std::make_shared<platform::QtOpenPanelPresenter>();
    background.alerts = std::make_shared<platform::QtAlertPresenter>();
    background.defaults = defaults;
    return background;
}

} // namespace

ControllerPortAdapter::ControllerPortAdapter(std::shared_ptr<BarController> controller,
                                             platform::Executor& executor)
    : controller_(std::move(controller)), executor_(&executor) {}

void ControllerPortAdapter::start() {
    controller_->start();
}

void ControllerPortAdapter::stop() {
    controller_->stop();
}

void ControllerPortAdapter::shutdown(std::function<void()> done) {
    controller_->flushConfiguration(std::move(done));
}

void ControllerPortAdapter::setJustLaunchedPID(std::int32_t pid) {
    if (const auto& focus = controller_->focusMode()) {
        focus->setJustLaunchedPID(pid);
    }
}

void ControllerPortAdapter::focusApplicationActivated(std::int32_t pid) {
    if (const auto& focus = controller_->focusMode()) {
        focus->focusApplicationActivated(pid);
    }
}

void ControllerPortAdapter::revealFocusHiddenApplications() {
    if (const auto& focus = controller_->focusMode()) {
        focus->disable();
    }
}

bool ControllerPortAdapter::isDragActive() const {
    return controller_->inputRouting()->isDragActive();
}

void ControllerPortAdapter::refreshAndFlush() {
    platform::spawn(*executor_, &BarController::refreshAndFlush, controller_).detach();
}

void ControllerPortAdapter::refreshOpenTower() {
    controller_->refreshOpenTower();
}

void ControllerPortAdapter::refreshUnlessDragging() {
    platform::spawn(*executor_, &BarController::refreshUnlessDragging, controller_).detach();
}

void ControllerPortAdapter::refreshFromSpaceChange() {
    controller_->renderCoordinator()->refreshFromSpaceChange();
}

void ControllerPortAdapter::markActiveItem() {
    controller_->renderCoordinator()->markActiveItem();
}

void ControllerPortAdapter::noteWillLaunch(const std::string& bundleID) {
    controller_->launchingState()->noteWillLaunch(bundleID);
}

void ControllerPortAdapter::noteLaunchEnded(const std::string& bundleID) {
    controller_->launchingState()->noteLaunchEnded(bundleID);
}

void ControllerPortAdapter::updateScreen(const ScreenMetrics& screen) {
    controller_->updateScreen(screen);
}

void ControllerPortAdapter::setGrouping(bool grouped) {
    controller_->builtInFeatures()->setGrouping(grouped);
}

DockEdge ControllerPortAdapter::edge() const {
    return controller_->edge();
}

bool ControllerPortAdapter::chromeSetting(const std::string& key) const {
    return controller_->chromeSetting(key);
}

BarPresenceMode ControllerPortAdapter::currentPresenceMode() const {
    auto mode = controller_->chromeCoordinator()->currentPresenceMode();
    if (!mode) {
        const auto chrome = controller_->activeChrome();
        if (!chrome) {
            return BarPresenceMode::alwaysShown;
        }
        mode = chrome->effectiveNormalPresence();
    }
    switch (*mode) {
    case vorlane::BarPresenceMode::alwaysShown:
        return BarPresenceMode::alwaysShown;
    case vorlane::BarPresenceMode::autoHide:
        return BarPresenceMode::autoHide;
    case vorlane::BarPresenceMode::neverShown:
        return BarPresenceMode::neverShown;
    }
    return BarPresenceMode::alwaysShown;
}

void LiveBar::revealFile(const std::filesystem::path& file) const {
    if (!documents_) {
        return;
    }
    if (const auto url = platform::fileURIOfPath(file.string())) {
        documents_->reveal(*url);
    }
}

void LiveBar::declareReservedZone(const std::optional<platform::Rect>& zone, const DockEdge& edge,
                                  const ScreenMetrics& screen) const {
    const auto substrate = controller_ ? controller_->substrate() : nullptr;
    const auto bar = substrate ? substrate->barPanel() : nullptr;
    if (!bar) {
        return;
    }
    if (!zone) {
        bar->panel().setReservedStrip(std::nullopt);
        return;
    }
    // The zone counts down from the screen's top; the panel's frames count up from its bottom.
    platform::ReservedStrip strip;
    strip.frame = platform::Rect{{zone->minX(), screen.frame.height() - zone->maxY()}, zone->size};
    switch (BarGeometry::physicalEdge(edge)) {
    case PhysicalEdge::left:
        strip.edge = platform::StripEdge::left;
        break;
    case PhysicalEdge::right:
        strip.edge = platform::StripEdge::right;
        break;
    case PhysicalEdge::top:
        strip.edge = platform::StripEdge::top;
        break;
    case PhysicalEdge::bottom:
        strip.edge = platform::StripEdge::bottom;
        break;
    }
    bar->panel().setReservedStrip(strip);
}

StatusMenuNoticeFacts ControllerPortAdapter::statusNoticeFacts() const {
    return controller_->statusNoticeFacts();
}

void ControllerPortAdapter::resumeSuspendedCanvas() {
    controller_->settingsCoordinator()->resumeSuspendedCanvas();
}

LiveBar::LiveBar(ChosenDesktop desktop, std::shared_ptr<platform::UserDefaults> defaults,
                 platform::Executor& executor)
    : desktop_(std::move(desktop)), defaults_(std::move(defaults)), executor_(executor),
      model_(std::make_shared<WorldModel>()) {
    const auto& services = desktop_.services;
    live_ = LiveDesktop{services, std::make_shared<WindowEnumeration>(services),
                        std::make_shared<SpaceEnumeration>(services.spaces)};
    ledger_ = MinimizedWindowLedger::create(services, static_cast<std::int32_t>(getpid()));
    ledgerPort_ = std::make_shared<HostedMinimizedLedger>(ledger_);
    auto reserver = std::make_shared<HostedSpaceReserver>(
        std::make_shared<SpaceReserver>(services.accessibility, services.workspace, executor_));
    reserve_ = SpaceReserveCoordinator::create(SpaceReserveCoordinator::Collaborators{
        reserver, services.workspace, services.accessibility, desktop_.pointerButtonHeld,
        static_cast<std::int32_t>(getpid()), &executor_});
    opener_ = std::make_unique<ChainedDesktopOpener>(
        desktop_.openFile, std::make_unique<GioDesktopOpener>(fileWorker_));
    sounds_ = std::make_unique<SystemTrashSoundPlayer>();
}

LiveBar::~LiveBar() {
    if (unresponsiveness_) {
        unresponsiveness_->stop();
    }
}

void LiveBar::keepBarLengthIn(const std::filesystem::path& file) {
    lengthMemory_ = FileBarLengthMemory::open(file, executor_);
}

std::shared_ptr<WorldPort> LiveBar::makeWorld() {
    return std::make_shared<WorldRefreshAdapter>(live_, model_, executor_);
}

std::shared_ptr<BarControllerPort> LiveBar::makeController(const ScreenMetrics& screen,
                                                           ControllerCallbacks callbacks) {
    auto base = programBarBase(callbacks.settingsDestinations);
    auto grants = std::make_shared<LiveGrantReader>();
    auto spaces = LiveSpaceService::create(grants, model_, live_, executor_, ledger_);
    auto windows = LiveWindowService::create(grants, model_, spaces, live_, ledger_);
    auto apps = LiveAppService::create(base.inputs.installedApplications,
                                       desktop_.services.workspace, directory_, executor_);
    apps->onKeptStartRefused(&tellKeptStartRefused);
    base.services.windows = windows;
    base.services.spaces = spaces;
    base.services.apps = apps;
    base.services.grants = grants;
    controller_ =
        makeProgramBar(std::move(base), screen, executor_, std::move(callbacks.openSettings),
                       std::move(callbacks.reapplyReserve));
    return std::make_shared<ControllerPortAdapter>(controller_, executor_);
}

ProgramBarBase LiveBar::programBarBase(
    std::function<std::vector<SettingsRenderedDestination>()> settingsDestinations) {
    const auto& desktop = desktop_.services;
    auto grants = std::make_shared<LiveGrantReader>();
    std::shared_ptr<platform::ApplicationDirectory> directory = desktop_.applications;
    if (!directory) {
        directory =
            desktop_.launchingThroughDesktop(platform::DesktopEntryDirectory::fromEnvironment());
    }
    directory_ = directory;
    auto index = InstalledApplicationIndex::create(directory, indexWorker_, executor_);
    // The applications running now are the first bar's items: their entries and icons are
    // looked up on the index's worker at once, while the bar is still being built, rather than
    // once the first pass has drawn each of them with its stand-in (and a second pass draws it
    // again with its icon).
    if (desktop.workspace) {
        for (const auto& application : desktop.workspace->runningApplications()) {
            if (application.bundleID) {
                index->warm(*application.bundleID);
            }
        }
    }
    if (desktop_.probe) {
        // Who can be asked follows the applications' windows, so their changes wake a monitor
        // that had no one to ask.
        const std::weak_ptr<platform::WindowServer> windowServer = desktop.windowServer;
        auto windowChanges =
            [windowServer](
                std::function<void()> onChange) -> std::shared_ptr<platform::Disposable> {
            const auto server = windowServer.lock();
            return server ? server->observeChanges(std::move(onChange)) : nullptr;
        };
        unresponsiveness_ = UnresponsivenessMonitor::create(
            desktop.workspace, desktop_.probe,
            [] { return std::make_unique<platform::WorkerPool>(1, "responsiveness"); }, executor_,
            static_cast<std::int32_t>(getpid()), std::move(windowChanges));
    }

    BarControllerServices services;
    services.grants = grants;
    services.links = std::make_shared<LiveLinkService>(*opener_);
    auto trash = liveTrashSetup();
    services.trash =
        LiveTrashService::create(fileWorker_, executor_, *opener_, *sounds_, std::move(trash));
    services.documents = std::make_shared<LiveDocumentService>(*opener_);
    services.folders = std::make_shared<LiveFolderService>(fileWorker_, *opener_);
    services.volumes = LiveVolumeService::create(
        executor_, *opener_, &gioMounts, std::chrono::seconds(2), &platform::observeMountChanges);
    services.volumeEjecter = std::make_shared<LiveVolumeEjecter>(ejectWorker_);
    services.notificationBadges = std::make_shared<LauncherEntryCountReader>();
    const auto browser = browserProfileSetup();
    services.browserProfiles = std::make_shared<LiveBrowserProfileStore>(
        browser.catalog.value_or(std::filesystem::path()), executor_,
        [desktop, browserID = browser.browserID] {
            return browserWindowTitles(*desktop.windowServer, *desktop.workspace, browserID);
        });
    addUnresponsivenessServices(services, unresponsiveness_);
    // The file manager that shows a document or folder.
    auto reveal = desktop_.revealInFiles;
    if (!reveal) {
        reveal = [](const std::vector<std::string>& paths) {
            return platform::x11::revealInFileManager(paths, revealTimeoutMilliseconds);
        };
    }
    documents_ = desktop_.documentWorkspace
                     ? desktop_.documentWorkspace(executor_)
                     : std::make_shared<LiveDocumentWorkspace>(directory, fileWorker_, reveal);
    services.fileWorkspace = documents_;
    // The item verbs: the application commands over the live desktop (which also tell whether an
    // application runs and is hidden); Show in Files reveals through the file manager above.
    applicationVerbs_ = ApplicationVerbBehavior::create(
        desktop.workspace, desktop.accessibility, documents_, static_cast<std::int32_t>(getpid()));
    services.applicationVerbs = applicationVerbs_;
    services.workspace = desktop.workspace;
    services.focusBehavior = std::make_shared<FocusBehavior>(
        desktop.workspace, desktop.accessibility, static_cast<std::int32_t>(getpid()), executor_);
    services.openPanels = std::make_shared<platform::QtOpenPanelPresenter>();
    services.presetPanels = std::make_shared<QtPresetPanels>();
    services.settingsDestinations = std::move(settingsDestinations);
    services.defaults = defaults_;
    addExtensionServices(services, *defaults_, statusItemWorker_);
    services.executor = &executor_;
    // One claimer of key combinations for the shortcuts and the keyboard access hotkey.
    hotkeys_ = desktop_.hotkeys(executor_);
    services.hotkeys = hotkeys_;

    const std::weak_ptr<ApplicationVerbBehavior> verbs = applicationVerbs_;
    const auto applicationState = [verbs](const std::string& bundleID) {
        const auto behavior = verbs.lock();
        return behavior ? behavior->state(bundleID) : ApplicationVerbsMenu::ApplicationState{};
    };
    input::ProgramInputServices input =
        programInputServices(desktop_, directory, menuWorkers_, iconWorker_, documents_);
    ProgramFactoryInputs inputs{std::make_shared<LiveFileProbe>(),
                                std::make_shared<LiveRecentApplicationsStore>(),
                                index,
                                desktop.workspace,
                                BarPanelSubstrate::Services{{}, hotkeys_},
                                applicationState,
                                std::move(input)};
    inputs.screenCapture = desktop.screenCapture;
    inputs.windowCapture = desktop.capture;
    inputs.windowServer = desktop.windowServer;
    inputs.background = backgroundInputs(assetWorker_, conversionWorker_, executor_, defaults_);
    inputs.lengthMemory = lengthMemory_;
    return ProgramBarBase{std::move(services), std::move(inputs), directory};
}

} // namespace vorlane::shell
