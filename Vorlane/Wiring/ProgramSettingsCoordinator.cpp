// The program's answers to the settings coordinator's ports.
#include "Vorlane/Wiring/ProgramSettingsCoordinator.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Canvas/CanvasPages.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/UserFolders.h"
#include "Platform/UI/Appearance.h"
#include "Vorlane/Background/BundledSamples.h"
#include "Vorlane/Render/SurfaceLegibility.h"
#include "Vorlane/Wiring/MediaPickSettings.h"

#include <cstdlib>

namespace vorlane {
namespace {

platform::Task<void> refreshBar(std::weak_ptr<SettingsBarControl> weak) {
    if (auto bar = weak.lock()) {
        (void)co_await bar->refreshUnlessDragging();
    }
}

} // namespace

// Every answer reads the bar at the moment of the call; before the controller links the
// coordinator and once it is gone the coordinator sees expired links and acts as without a bar.
class ProgramSettingsPorts final : public SettingsBarHost,
                                   public SettingsPresetSteps,
                                   public SettingsLiveBar,
                                   public SettingsSectionSource {
public:
    ProgramSettingsPorts(const SettingsParts& parts, platform::Executor& executor)
        : sections_(parts.sections), shape_(parts.shape), commands_(parts.commands),
          providerNames_(parts.sectionProviderNames), executor_(&executor), port_(parts.bar) {}

    // Answers from the bar once linked: its port, and the coordinators the settings reach.
    void connect(const SettingsCoordinatorLinks& links) {
        bar_ = port_;
        chrome_ = links.chrome;
        tower_ = links.tower;
        preset_ = links.preset;
        render_ = links.render;
    }
    bool hosted() const { return !bar_.expired(); }

    // SettingsBarHost. The preset coordinator keeps the name of the preset last applied.
    void clearActivePresetName() override {
        if (const auto coordinator = preset()) {
            coordinator->clearActivePresetName();
        }
    }
    bool groupedActive() const override {
        const auto shape = shape_.lock();
        return shape && shape->groupedActive;
    }
    void reloadSourceExtensions() override {
        if (const auto bar = bar_.lock()) {
            bar->reloadSourceExtensions();
        }
    }
    std::map<std::string, std::string> sectionProviderNames() const override {
        const auto names = providerNames_.lock();
        return names && !bar_.expired() ? *names : std::map<std::string, std::string>{};
    }
    std::vector<DeclaredCommand> declaredCommands() const override {
        const auto commands = commands_.lock();
        return commands && !bar_.expired() ? commands->declaredCommands()
                                           : std::vector<DeclaredCommand>{};
    }
    // The preset coordinator keeps the pinned material: a configuration's apply sets it, and
    // the look an undo step puts back carries it.
    std::optional<BarMaterial> pinnedMaterial() const override {
        const auto coordinator = preset();
        return coordinator && hosted() ? coordinator->pinnedMaterial() : std::nullopt;
    }
    void setPinnedMaterial(std::optional<BarMaterial> material) override {
        if (const auto coordinator = preset()) {
            coordinator->setPinnedMaterial(std::move(material));
        }
    }
    std::optional<BarLookRestore> captureLook() const {
        const auto coordinator = preset();
        return coordinator && hosted() ? coordinator->captureLook() : std::nullopt;
    }

    // SettingsPresetSteps.
    void scheduleConfigurationPersist() override {
        if (const auto bar = bar_.lock()) {
            bar->scheduleConfigurationPersist();
        }
    }
    void mintAutomaticVersion() override {
        if (const auto coordinator = preset()) {
            (void)coordinator->mintRetainedVersion(HistoryEntryKind::automatic, true, {});
        }
    }
    void noteUndoHistoryBegins() override {
        if (const auto coordinator = preset()) {
            coordinator->noteUndoHistoryBegins();
        }
    }
    platform::Task<void> applyRestorePoint(BarRestorePoint point) override {
        return restorePoint(preset(), std::move(point));
    }
    platform::Task<void> applyReset(BarResetScope scope) override { return reset(preset(), scope); }

    // SettingsLiveBar.
    void requestRefresh() override { platform::spawn(*executor_, &refreshBar, bar_).detach(); }
    void resetDirtyGate() override {
        if (const auto coordinator = render()) {
            coordinator->invalidateRenderGate();
        }
    }
    void relayoutActiveIndicators() override {
        if (const auto coordinator = render()) {
            coordinator->relayoutActiveIndicators();
        }
    }
    void loadChromeExtension() override {
        if (const auto chrome = chromeCoordinator()) {
            chrome->loadChromeExtension();
        }
    }
    void applyPresence() override {
        if (const auto chrome = chromeCoordinator()) {
            chrome->applyPresence();
        }
    }
    void showRegionPreview() override {
        if (const auto chrome = chromeCoordinator()) {
            chrome->showRegionPreview();
        }
    }
    void chromeChanged() override {
        if (const auto bar = bar_.lock()) {
            bar->noteChromeChanged();
        }
    }
    // A changed tower or preview setting applies to the next tower: the open one closes.
    void dismissTower() override {
        const auto tower = tower_.lock();
        if (tower && !bar_.expired()) {
            tower->dismissTower();
        }
    }
    void installPointerMoveMonitors() override {
        const auto tower = tower_.lock();
        if (tower && !bar_.expired()) {
            tower->installPointerMoveMonitors();
        }
    }
    void installKeymapMonitor() override {
        if (const auto bar = bar_.lock()) {
            bar->installKeymapMonitor();
        }
    }
    void reloadFocus() override {
        if (const auto bar = bar_.lock()) {
            bar->reloadFocusMode();
        }
    }
    void disableFocus() override {
        if (const auto bar = bar_.lock()) {
            bar->disableFocusMode();
        }
    }
    void applyFocus() override {
        if (const auto bar = bar_.lock()) {
            bar->applyFocusModeToFrontmost();
        }
    }

    // SettingsSectionSource.
    SectionModel assemble(const std::vector<std::string>& storedOrder,
                          MainAlign justify) const override {
        return sections_->assemble(storedOrder, justify);
    }
    std::vector<SectionEntry> entries() const override { return sections_->entries(); }

private:
    std::shared_ptr<PresetCoordinating> preset() const {
        return bar_.expired() ? nullptr : preset_.lock();
    }
    std::shared_ptr<RenderCoordinating> render() const {
        return bar_.expired() ? nullptr : render_.lock();
    }
    std::shared_ptr<ChromeCoordinating> chromeCoordinator() const {
        return bar_.expired() ? nullptr : chrome_.lock();
    }
    static platform::Task<void> restorePoint(std::shared_ptr<PresetCoordinating> preset,
                                             BarRestorePoint point) {
        if (preset) {
            co_await preset->applyRestorePoint(std::move(point));
        }
    }
    static platform::Task<void> reset(std::shared_ptr<PresetCoordinating> preset,
                                      BarResetScope scope) {
        if (preset) {
            co_await preset->applyReset(scope);
        }
    }

    std::shared_ptr<SectionRegistering> sections_;
    std::weak_ptr<const BarShape> shape_;
    std::weak_ptr<CommandRegistryHost> commands_;
    std::weak_ptr<const std::map<std::string, std::string>> providerNames_;
    std::weak_ptr<ChromeCoordinating> chrome_;
    std::weak_ptr<TowerCoordinating> tower_;
    std::weak_ptr<PresetCoordinating> preset_;
    std::weak_ptr<RenderCoordinating> render_;
    platform::Executor* executor_;
    std::weak_ptr<SettingsBarControl> port_;
    std::weak_ptr<SettingsBarControl> bar_;
};

namespace {

// What the bar's background reads of the bar: whether the host is there, the pinned material,
// the materials' settings, the panel it draws its surface into and that panel's shape.
BarBackgroundLinks backgroundLinks(const std::weak_ptr<ProgramSettingsPorts>& ports,
                                   const std::shared_ptr<SettingsStore>& settings,
                                   const std::weak_ptr<PanelSubstrate>& substrate,
                                   platform::Executor* executor) {
    BarBackgroundLinks links;
    links.hostAlive = [ports] {
        const auto live = ports.lock();
        return live && live->hosted();
    };
    links.pinnedMaterial = [ports]() -> std::optional<BarMaterial> {
        const auto live = ports.lock();
        return live ? live->pinnedMaterial() : std::nullopt;
    };
    links.setting = [settings](const std::string& key) {
        return settings->reader(builtin::materials)->textValue(key);
    };
    // The marks and plates of every item judged again against the surface the bar draws now, so
    // a light surface gets dark marks without waiting for another change of the items.
    const auto judgeItemsAgain = [substrate] {
        const auto panel = substrate.lock();
        const auto bar = panel ? panel->barPanel() : nullptr;
        if (const auto content = bar ? bar->contentContainerView() : nullptr) {
            for (const auto& item : SurfaceLegibility::itemViewsInSubtree(*content)) {
                item->applyLegibility();
            }
        }
    };
    links.setBackgroundSurface = [substrate,
                                  judgeItemsAgain](std::shared_ptr<platform::View> view) {
        const auto panel = substrate.lock();
        if (const auto bar = panel ? panel->barPanel() : nullptr) {
            bar->setBackgroundSurface(std::move(view));
            judgeItemsAgain();
        }
    };
    // A surface installed before it had its size (a backdrop draws what is behind only then) is
    // judged again once it stands in place: after the layout pass, when its parts have drawn; so
    // is one that draws anew what lies behind the bar (moved over another part of the desktop's
    // picture, another picture), and any once a compositing manager starts or stops. Tells that
    // come together (a slide's frames, the backdrop and the compositing manager at one change)
    // make one pass.
    const auto judging = std::make_shared<bool>(false);
    links.surfaceRedrawn = [judgeItemsAgain, executor, judging] {
        if (*judging) {
            return;
        }
        *judging = true;
        executor->post([judgeItemsAgain, judging] {
            *judging = false;
            judgeItemsAgain();
        });
    };
    links.surfaceContext = [substrate] {
        BarSurfaceContext context;
        const auto panel = substrate.lock();
        if (const auto bar = panel ? panel->barPanel() : nullptr) {
            context.frame = bar->currentFrame();
            context.edge = bar->appliedEdge();
            context.thickness = bar->thickness();
            context.cornerShape = bar->cornerShape();
        }
        return context;
    };
    return links;
}

// What the media canvas reads and tells: the materials' settings, the media kind it records, the
// floor colour, and the coordinator and status menu told when its facts change.
BarMediaCanvasLinks
mediaCanvasLinks(const std::weak_ptr<SettingsCoordinator>& coordinator,
                 const std::weak_ptr<ProgramSettingsPorts>& ports,
                 const std::shared_ptr<std::function<void()>>& summaryChanged,
                 std::function<std::optional<std::string>(const std::string&)> setting) {
    BarMediaCanvasLinks media;
    media.setting = std::move(setting);
    media.recordMediaKind = [coordinator](const std::string& token) {
        if (const auto live = coordinator.lock()) {
            live->mergeIntoBag({{std::string(BundledMaterialExtension::mediaKindConfigKey),
                                 SettingsValue::text(token)}},
                               builtin::materials);
        }
    };
    media.floorColor = [] { return ProgramSettingsCoordinator::canvasFloorColor(); };
    media.onFactsChange = [coordinator, ports, summaryChanged] {
        if (const auto live = coordinator.lock()) {
            live->applyBarMaterial();
        }
        if (const auto live = ports.lock(); live && live->hosted()) {
            live->chromeChanged();
        }
        if (*summaryChanged) {
            (*summaryChanged)();
        }
    };
    return media;
}

// What the canvas watchdog reads: whether the host is there, its switch and budget, and the
// material it watches.
CanvasWatchdogLinks watchdogLinks(const std::weak_ptr<ProgramSettingsPorts>& ports,
                                  const std::shared_ptr<SettingsStore>& settings) {
    CanvasWatchdogLinks watch;
    watch.hostAlive = [ports] {
        const auto live = ports.lock();
        return live && live->hosted();
    };
    watch.enabled = [settings] {
        return settings->reader(builtin::materials)
            ->boolValue(std::string(BundledMaterialExtension::watchdogEnabledConfigKey))
            .value_or(true);
    };
    watch.budgetText = [settings] {
        return settings->reader(builtin::materials)
            ->textValue(std::string(BundledMaterialExtension::watchdogBudgetConfigKey));
    };
    watch.target = [ports, settings] {
        const auto live = ports.lock();
        const auto kind =
            settings->reader(builtin::materials)
                ->textValue(std::string(BundledMaterialExtension::mediaKindConfigKey));
        return CanvasWatchdog::targetFor(live ? live->pinnedMaterial() : std::nullopt,
                                         kind.value_or(std::string{}));
    };
    return watch;
}

} // namespace

ProgramSettingsCoordinator::ProgramSettingsCoordinator(const SettingsParts& parts,
                                                       platform::Executor& executor,
                                                       BackgroundServices background)
    : ports_(std::make_shared<ProgramSettingsPorts>(parts, executor)), settings_(parts.settings),
      substrate_(parts.substrate), userGroups_(parts.userGroups), services_(background) {
    coordinator_ = SettingsCoordinator::create(parts.settings, ports_, parts.resolution, executor);
    if (!parts.materials) {
        return;
    }
    const std::weak_ptr<ProgramSettingsPorts> ports = ports_;
    const std::shared_ptr<SettingsStore> settings = parts.settings;
    const std::weak_ptr<PanelSubstrate> substrate = parts.substrate;
    BarBackgroundLinks links = backgroundLinks(ports, settings, substrate, &executor);
    bridge_ = CanvasBridge::create(executor);
    // The media row and the status menu read the summary again once a failure flag moved.
    bridge_->onFailureChange = [ports, summaryChanged = summaryChanged_] {
        if (const auto live = ports.lock(); live && live->hosted()) {
            live->chromeChanged();
        }
        if (*summaryChanged) {
            (*summaryChanged)();
        }
    };
    const std::weak_ptr<SettingsCoordinator> coordinator = coordinator_;
    BarMediaCanvasLinks media =
        mediaCanvasLinks(coordinator, ports, summaryChanged_, links.setting);
    media_ =
        BarMediaCanvas::create(parts.materials, background, bridge_, std::move(media), executor);
    // Without a canvas port a canvas material draws its fill alone.
    background_ = std::make_shared<BarBackground>(parts.materials, background.hostedViews,
                                                  std::move(links), media_);
    // Registered as the coordinator is made, so a bar that is built and never started (the
    // settings probes' bar) already draws the solid form through its own realizer.
    if (!platform::plantedFault(solidRealizerUnregisteredFault)) {
        solidRealizer_ = parts.materials->registerRealizer(makeSolidCanvasRealizer(
            SolidCanvasDocument::html(), background.canvases,
            [settings] {
                return BundledMaterialExtension::solidColor(
                    settings->reader(builtin::materials)
                        ->textValue(std::string(BundledMaterialExtension::solidColorConfigKey)));
            },
            executor, bridge_));
    }
    CanvasWatchdogLinks watch = watchdogLinks(ports, settings);
    watchdog_ = CanvasWatchdog::create(background_, std::move(watch), executor);
    // A change of the materials settings may turn the watchdog on or pin another file.
    coordinator_->barMaterialApply = [weak = std::weak_ptr<BarBackground>(background_),
                                      watchdog = std::weak_ptr<CanvasWatchdog>(watchdog_)] {
        if (const auto background = weak.lock()) {
            background->apply();
        }
        if (const auto held = watchdog.lock()) {
            held->wake();
        }
    };
    makeMediaParts(executor);
}

void ProgramSettingsCoordinator::makeMediaParts(platform::Executor& executor) {
    if (!services_.assets || !services_.worker) {
        return;
    }
    const std::weak_ptr<ProgramSettingsPorts> ports = ports_;
    const auto pinned = [ports]() -> std::optional<BarMaterial> {
        const auto live = ports.lock();
        return live ? live->pinnedMaterial() : std::nullopt;
    };
    mediaPickBar_ = std::make_shared<SettingsMediaPickBar>(coordinator_, ports_, ports_, [ports] {
        const auto live = ports.lock();
        return live ? live->captureLook() : std::nullopt;
    });
    BarMediaPicker::Parts pick;
    pick.store = services_.assets;
    pick.worker = services_.worker;
    pick.executor = &executor;
    pick.openPanels = services_.openPanels.get();
    pick.alerts = services_.alerts.get();
    pick.bar = mediaPickBar_;
    pick.showsPickedMedia = [pinned] { return currentMediaAssetHash(pinned()).has_value(); };
    pick.fallbackDirectory = platform::fileDialogFolder().string();
    if (const auto samples = bundledSamplesURL()) {
        pick.samplesFolder = samples->string();
    }
    pick.summary = [this] { return backgroundCanvasKind(); };
    pick.conversionWorker = services_.conversionWorker;
    mediaPicker_ = BarMediaPicker::create(std::move(pick));
    AssetLibrary::Parts library;
    library.store = services_.assets;
    library.executor = &executor;
    library.pinnedMaterial = pinned;
    library.defaults = services_.defaults;
    library_ = AssetLibrary::create(std::move(library));
    library_->refresh();
    automaticSweep_ = platform::spawn(
        executor,
        [](std::weak_ptr<AssetLibrary> weak) -> platform::Task<void> {
            if (const auto library = weak.lock()) {
                co_await library->runAutomaticSweep();
            }
        },
        std::weak_ptr<AssetLibrary>(library_));
}

void ProgramSettingsCoordinator::chooseBarMedia(std::function<void(BarMediaSummary)> done,
                                                std::function<void(double)> progress) {
    if (!mediaPicker_ || !services_.openPanels) {
        SettingsCoordinating::chooseBarMedia(std::move(done), std::move(progress));
        return;
    }
    mediaPicker_->pickBarMedia(
        [weak = std::weak_ptr<AssetLibrary>(library_),
         done = std::move(done)](BarMediaSummary summary) {
            // A kept copy is a new row of the library.
            if (const auto library = weak.lock()) {
                library->refresh();
            }
            if (done) {
                done(std::move(summary));
            }
        },
        std::move(progress));
}

void ProgramSettingsCoordinator::cancelBarMediaPick() {
    if (mediaPicker_) {
        mediaPicker_->cancelPick();
    }
}

std::vector<SettingsListRow> ProgramSettingsCoordinator::mediaLibraryRows() const {
    return library_ ? library_->rows() : std::vector<SettingsListRow>{};
}

std::vector<SettingsListRow> ProgramSettingsCoordinator::deleteMediaAsset(const std::string& hash) {
    return library_ ? library_->deleteAsset(hash) : std::vector<SettingsListRow>{};
}

platform::Task<std::vector<SettingsListRow>> ProgramSettingsCoordinator::rereadMediaLibraryRows() {
    const auto library = library_;
    if (!library) {
        co_return std::vector<SettingsListRow>{};
    }
    co_await library->readAgain();
    co_return library->rows();
}

CodableColor ProgramSettingsParts::canvasFloorColor() {
    const auto color =
        platform::SystemAppearance::shared().color(platform::SystemColor::controlBackground);
    return CodableColor{color.red, color.green, color.blue, color.alpha};
}

std::optional<std::filesystem::path> ProgramSettingsParts::bundledSamplesURL() {
    return BundledSamples::folder();
}

platform::Task<BarMediaPickOutcome> ProgramSettingsCoordinator::adoptPickedMedia(std::string path) {
    if (!services_.assets || !services_.worker || !mediaPickBar_) {
        co_return BarMediaPickOutcome{};
    }
    const auto library = library_;
    MediaPickConversion conversion;
    conversion.worker = services_.conversionWorker;
    const auto outcome = co_await MediaPick::adoptPickedMedia(
        std::move(path), services_.assets, *services_.worker, mediaPickBar_, conversion);
    if (library) {
        co_await library->readAgain();
    }
    co_return outcome;
}

platform::Task<void> ProgramSettingsCoordinator::runAutomaticAssetSweep() {
    if (const auto library = library_) {
        co_await library->runAutomaticSweep();
    }
}

AssetSweepStatus ProgramSettingsCoordinator::mediaSweepStatus() const {
    return library_ ? library_->sweepStatus() : AssetSweepStatus::nothingToReclaim();
}

void ProgramSettingsCoordinator::reclaimUnusedMedia(std::function<void(AssetSweepStatus)> done) {
    if (library_) {
        library_->reclaimUnusedMedia(std::move(done));
    } else if (done) {
        done(AssetSweepStatus::nothingToReclaim());
    }
}

ProgramSettingsCoordinator::~ProgramSettingsCoordinator() {
    if (solidRealizer_) {
        solidRealizer_->dispose();
    }
}

void ProgramSettingsCoordinator::link(const SettingsCoordinatorLinks& links) {
    ports_->connect(links);
    coordinator_->connect(SettingsLinks{ports_, ports_, ports_, userGroups_, links.chromeLayout});
}

void ProgramSettingsCoordinator::setCanvasConcealed(bool concealed) {
    if (bridge_ && background_) {
        bridge_->setCanvasConcealed(background_->installedPage(), concealed);
    }
}

std::weak_ptr<SettingsBarHost> ProgramSettingsCoordinator::barHost() const {
    return ports_;
}

BarMediaSummary ProgramSettingsCoordinator::backgroundCanvasKind() const {
    if (background_) {
        return background_->backgroundCanvasKind();
    }
    // With no realizer registry nothing can serve pinned media.
    const bool pinned = ports_->hosted() && currentMediaAssetHash(ports_->pinnedMaterial());
    return pinned ? BarMediaSummary::unreadable() : BarMediaSummary::nothingChosen();
}

bool ProgramSettingsCoordinator::canPushPointerFeed() const {
    const auto substrate = substrate_.lock();
    const auto panel = substrate ? substrate->barPanel() : nullptr;
    if (!panel || !settings_) {
        return false;
    }
    return wantsPointerFeed(
        settings_->reader(builtin::materials)
            ->string(std::string(BundledMaterialExtension::pointerFeedConfigKey)),
        panel->drawsBackgroundSurface());
}

void ProgramSettingsCoordinator::pushCanvasPointer(double x, double y, bool overBar) const {
    if (!bridge_ || !background_ || !canPushPointerFeed()) {
        return;
    }
    if (const auto page = background_->installedPage()) {
        bridge_->pushPointer(page, true, x, y, overBar);
    }
}

CodableColor ProgramSettingsCoordinator::configuredSolidColor() const {
    return BundledMaterialExtension::solidColor(
        settings_->reader(builtin::materials)
            ->textValue(std::string(BundledMaterialExtension::solidColorConfigKey)));
}

} // namespace vorlane
