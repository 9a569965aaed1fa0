// The bar controller's start, stop, refreshes and item lookups.
#include "Vorlane/Controller/BarController.h"

#include "Engine/Configuration/ChromeContentAssembly.h"
#include "Engine/Configuration/ConfigurationSerializer.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Geometry/BarGeometry.h"
#include "Engine/Layout/BarMainAxis.h"
#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Rendering/RenderResolver.h"
#include "Engine/Rendering/ViewFactoryBinding.h"
#include "Hosting/Previews/DeclaredIconDecoration.h"
#include "Hosting/Stores/BarGestureHistory.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Events.h"
#include "Sources/Applications/KeptApplications.h"
#include "Sources/Applications/KeptCommandLine.h"
#include "Sources/Common/ExpandableMembers.h"
#include "Sources/Common/SourceItemList.h"
#include "Vorlane/Controller/BarClickMonitor.h"
#include "Vorlane/Controller/BuiltInFeatures.h"
#include "Vorlane/Controller/FocusModeController.h"
#include "Vorlane/Input/BarShortcuts.h"

#include <nlohmann/json.hpp>

namespace vorlane {
namespace {

platform::Task<bool> refreshUnlessDraggingWith(std::shared_ptr<InputRouting> input,
                                               std::shared_ptr<RenderCoordinating> render) {
    if (input->isDragActive()) {
        co_return false;
    }
    const bool refreshed = co_await render->refresh();
    co_return refreshed;
}

platform::Task<void> refreshAndFlushWith(std::shared_ptr<InputRouting> input,
                                         std::shared_ptr<RenderCoordinating> render) {
    (void)co_await refreshUnlessDraggingWith(input, render);
    render->flushDisplay();
}

// A refresh asked for by an edit; nothing once the coordinators are gone.
platform::Task<void> refreshIfAlive(std::weak_ptr<InputRouting> weakInput,
                                    std::weak_ptr<RenderCoordinating> weakRender) {
    auto input = weakInput.lock();
    auto render = weakRender.lock();
    if (!input || !render) {
        co_return;
    }
    (void)co_await refreshUnlessDraggingWith(input, render);
}

// The planted fault of keeping an application: its display name is pinned beside its identity, so
// the stored files carry the name.
platform::Task<void> pinApplicationName(std::shared_ptr<AppService> apps,
                                        std::weak_ptr<MembershipStore> weakMembership,
                                        std::string bundleID) {
    const std::optional<std::string> name = co_await apps->installedApplicationName(bundleID);
    if (const auto membership = weakMembership.lock(); membership && name) {
        membership->pin(ItemIdentity{"name:" + *name}, builtin::launcherSource, ContextKey{});
    }
}

// The stored file describes what the newest apply produced, so the flush waits for it; it holds
// the preset coordinator only.
platform::Task<void> flushAfterPendingApply(std::shared_ptr<PresetCoordinating> preset,
                                            std::function<void()> done) {
    if (!platform::plantedFault(BarController::flushSkipsPendingApplyFault)) {
        co_await preset->pendingApply();
    }
    preset->persistConfiguration();
    if (done) {
        done();
    }
}

// The first refresh of a bar that applied no configuration: holds the controller until it
// runs.
platform::Task<void> firstRefresh(std::shared_ptr<BarController> controller) {
    (void)co_await controller->refreshUnlessDragging();
}

platform::Task<void> reopenTower(std::weak_ptr<TowerCoordinating> weakTower, ItemIdentity group,
                                 platform::Rect frame) {
    auto tower = weakTower.lock();
    if (!tower) {
        co_return;
    }
    co_await tower->reopenGroup(std::move(group), frame);
}

platform::Task<std::optional<SourceItem>> resolvedItemIn(std::shared_ptr<ResolutionHost> host,
                                                         ItemIdentity identity) {
    (void)co_await host->resolve();
    platform::assertMainThread("BarController.resolvedSourceItem");
    for (const auto& [id, item] : host->resolvedItemsByID()) {
        if (item.identity == identity) {
            co_return item;
        }
    }
    co_return std::nullopt;
}

platform::Task<std::optional<SourceItem>> sourceItemIn(std::shared_ptr<RenderCoordinating> render,
                                                       std::shared_ptr<ResolutionHost> host,
                                                       ItemIdentity identity,
                                                       std::optional<ItemIdentity> container) {
    for (const auto& members : render->candidateMemberLists(container)) {
        for (const auto& member : members) {
            if (member.identity == identity) {
                co_return member;
            }
        }
    }
    auto found = co_await resolvedItemIn(std::move(host), std::move(identity));
    co_return found;
}

// The application an item stands for: the text after "app:" of its first such trait (where the
// window, launcher and grouping sources put it), else of its first such capability key.
std::optional<std::string> applicationOf(const SourceItem& item) {
    if (auto fromTraits = AppTrait::bundleID(item.traits)) {
        return fromTraits;
    }
    return AppTrait::bundleID(item.capabilities.keys());
}

void insertLabel(std::set<std::string>& labels, const SourceItem& item) {
    const ResolvedRender render = RenderResolver::resolve(item.render, NoViewFactories{});
    if (const auto* attributes = std::get_if<ResolvedRender::Attributes>(&render.value())) {
        if (attributes->attributes.label && !attributes->attributes.label->empty()) {
            labels.insert(*attributes->attributes.label);
        }
    }
}

platform::Task<std::set<std::string>> titlesIn(std::shared_ptr<ResolutionHost> host,
                                               std::string bundleID) {
    (void)co_await host->resolve();
    std::vector<SourceItem> kept;
    for (const auto& [id, item] : host->resolvedItemsByID()) {
        if (applicationOf(item) == bundleID) {
            kept.push_back(item);
        }
    }
    std::set<std::string> labels;
    for (const auto& item : kept) {
        platform::assertMainThread("BarController.resolvedTitlesForBundleID");
        insertLabel(labels, item);
        const std::vector<SourceItem> members = co_await expandableMembers(item);
        for (const auto& member : members) {
            insertLabel(labels, member);
        }
    }
    co_return labels;
}

} // namespace

void BarController::start() {
    platform::assertMainThread("BarController.start");
    started_ = true;
    if (platform::debugLogEnabled()) {
        // What this desktop offers, in its own words.
        const auto offered = [](bool has) { return has ? "available" : "unavailable"; };
        platform::debugLog(std::string("launch preflight: window pictures ") +
                           offered(services_.grants->isGranted(GrantKind::screenCapture)) +
                           ", accessibility bus " +
                           offered(services_.grants->isGranted(GrantKind::axTrust)));
    }
    if (restoredBarState_) {
        ConfigSeeder::applyOverrides(restoredBarState_->placementOverrides,
                                     resolution_->overrides());
        ConfigSeeder::applyMembership(restoredBarState_->membershipOverrides, *membershipStore_);
        ConfigSeeder::applyRenderOverrides(restoredBarState_->renderOverrides,
                                           *renderOverrideStore_);
        ConfigSeeder::applyItemPreferenceOverrides(restoredBarState_->itemPreferenceOverrides,
                                                   *itemPreferenceStore_);
        restoredBarState_.reset();
    }
    gestureHistory_->captureBaseline();
    // Before the features' decorations, so theirs see the icon an extension declares for an
    // application.
    commandTokens_.push_back(
        resolution_->decorations().registerDecoration(std::make_shared<DeclaredIconDecoration>(
            builtin::declaredIconDecoration, std::make_shared<LoaderDeclaredIconSource>(loader_))));
    builtIns_->loadBuiltInExtensions();
    scanner_->scan();
    // An extension copied into the folder while the bar runs is found at once.
    scanner_->watchFolder();
    if (focusMode_) {
        focusMode_->installPeekMonitors();
    }

    bool applied = presetCoordinator_->loadPersistedConfig();
    if (!applied) {
        applied = presetCoordinator_->applyFlagshipPreset(0, false);
        if (!applied) {
            settingsCoordinator_->reloadSourceExtensions();
        }
    }
    // An applied configuration loads the shortcuts and claims their keys itself, with the
    // shortcuts it holds; claiming them here too would only be let go and claimed again.
    if (!applied) {
        shortcuts_->loadFeature();
        shortcuts_->installMonitor();
    }

    const std::weak_ptr<InputRouting> weakInput = inputRouter_;
    // Stopping removes the hook with the commands.
    commandTokens_.push_back(
        substrate_->installRightClickReinjection([weakInput](const platform::Event& event) {
            if (auto input = weakInput.lock()) {
                input->handleReinjectedRightClick(event);
            }
        }));
    monitorBarClicks(inputRouter_, platform::EventMonitors::shared());
    inputRouter_->installScrollMonitors();
    inputRouter_->installOverlapMoveMonitors();
    inputRouter_->bindDragDestination();
    towerController_->bindTowerCallbacks();
    towerController_->installFocusLossObservers();
    const std::weak_ptr<ChromeCoordinating> weakChrome = chromeCoordinator_;
    leaveTrackerExit_ = [weakChrome] {
        if (auto chrome = weakChrome.lock()) {
            chrome->pointerDidLeaveBar();
        }
    };

    // The bar first shows with the chrome, material and presence of the configuration it runs:
    // an applied one shows it through its own apply, so no frame of the defaults comes first.
    if (!applied) {
        towerController_->installPointerMoveMonitors();
        chromeCoordinator_->applyChrome(std::nullopt);
        settingsCoordinator_->applyBarMaterial();
        chromeCoordinator_->applyPresence();
        platform::spawn(*services_.executor, &firstRefresh, shared_from_this()).detach();
    }
    settingsCoordinator_->startCanvasWatchdog();
    // Last, so the first refresh, which polls every source, runs before any pass of parked work.
    watchPendingWork();
}

void BarController::stop() {
    platform::assertMainThread("BarController.stop");
    if (!started_) {
        return;
    }
    started_ = false;
    // What the features signal while they are taken down asks for no pass.
    if (pendingWorkToken_) {
        pendingWorkToken_->dispose();
        pendingWorkToken_.reset();
    }
    settingsCoordinator_->cancelCanvasWatchdog();
    shortcuts_->removeMonitor();
    if (focusMode_) {
        focusMode_->removePeekMonitors();
    }
    for (const auto& token : commandTokens_) {
        token->dispose();
    }
    commandTokens_.clear();
    builtIns_->unloadBuiltInExtensions();
    settingsCoordinator_->removeInstalledBarSurface();
    substrate_->setBackgroundSurfaceCleared();
    inputRouter_->teardown();
    towerController_->removeMonitorsAndObservers();
    leaveTrackerExit_ = nullptr;
    chromeCoordinator_->stopRevealWatch();
    chromeCoordinator_->stopFullscreenRevealWatch();
    towerController_->teardown();
    inputRouter_->clearTowerChildDragSource();
    renderCoordinator_->teardown();
}

platform::Task<bool> BarController::refreshUnlessDragging() {
    platform::assertMainThread("BarController.refreshUnlessDragging");
    return refreshUnlessDraggingWith(inputRouter_, renderCoordinator_);
}

platform::Task<void> BarController::refreshAndFlush() {
    platform::assertMainThread("BarController.refreshAndFlush");
    return refreshAndFlushWith(inputRouter_, renderCoordinator_);
}

void BarController::refreshOpenTower() {
    const auto group = towerController_->openGroupIdentity();
    if (!group || towerController_->isDismissalSuspended()) {
        return;
    }
    const platform::Rect frame =
        towerController_->openGroupItemScreenFrame().value_or(platform::Rect::zero());
    platform::spawn(*services_.executor, &reopenTower,
                    std::weak_ptr<TowerCoordinating>(towerController_), *group, frame)
        .detach();
}

void BarController::updateScreen(const ScreenMetrics& screen) {
    platform::assertMainThread("BarController.updateScreen");
    const auto strategy = chrome_->active();
    if (!strategy) {
        return;
    }
    const ChromeConfig config = strategy->chrome();
    const double thickness = renderCoordinator_->currentThickness();
    const double extent = renderCoordinator_->settledContentExtent().value_or(
        ChromeContentAssembly::settledContentExtent({}, config.effectiveGap(), config.endPad,
                                                    config.itemSize));
    const auto current = BarGeometry::resolveChrome(config, shape_->screen, thickness, extent);
    const auto next = BarGeometry::resolveChrome(config, screen, thickness, extent);
    if (!BarGeometry::shouldSetFrame(current.frame, next.frame)) {
        return;
    }
    shape_->screen = screen;
    chromeCoordinator_->applyChrome(std::nullopt);
    settingsCoordinator_->applyBarMaterial();
    chromeCoordinator_->applyPresence();
    if (onChromeChange_) {
        onChromeChange_();
    }
}

void BarController::updateHoverFieldCursor(std::optional<platform::Point> cursor) {
    const auto previous = renderCoordinator_->hoverFieldCursor();
    renderCoordinator_->setHoverFieldCursor(cursor);
    if (!renderCoordinator_->hoverRisePeakLift()) {
        return;
    }
    if (previous == cursor) {
        return;
    }
    (void)renderCoordinator_->placeItemViewsAgain(0.08);
}

double BarController::mainAxisMin(const platform::Rect& rect) const {
    return shape_->edge.orientation == Orientation::vertical ? rect.minY() : rect.minX();
}

double BarController::mainAxisLength(const platform::Rect& rect) const {
    return BarMainAxis(shape_->edge.orientation == Orientation::vertical).length(rect);
}

void BarController::setEdge(const DockEdge& edge) {
    shape_->edge = edge;
}

BarController::ThicknessReadings BarController::thicknessReadings() const {
    platform::assertMainThread("BarController.thicknessReadings");
    ThicknessReadings readings;
    readings.derived = renderCoordinator_->currentThickness();
    const bool vertical = shape_->edge.orientation == Orientation::vertical;
    if (const auto frame = substrate_->contentWindowFrame()) {
        readings.substrate = vertical ? frame->size.width : frame->size.height;
    }
    readings.chrome = readings.derived;
    if (const auto config = activeChrome()) {
        const double extent = renderCoordinator_->settledContentExtent().value_or(
            ChromeContentAssembly::settledContentExtent({}, config->effectiveGap(), config->endPad,
                                                        config->itemSize));
        const auto resolved =
            BarGeometry::resolveChrome(*config, shape_->screen, readings.derived, extent);
        readings.chrome = vertical ? resolved.frame.size.width : resolved.frame.size.height;
    }
    readings.reserve = renderCoordinator_->reserveThickness();
    return readings;
}

platform::Rect BarController::barFrame() const {
    return substrate_->contentWindowFrame().value_or(platform::Rect::zero());
}

double BarController::availableLength() const {
    const ChromeConfig config = activeChrome().value_or(ChromeConfig{});
    const double length = renderCoordinator_->currentMainAxisLength() - 2.0 * config.endPad;
    return length > 0.0 ? length : 0.0;
}

platform::Task<std::optional<SourceItem>>
BarController::sourceItem(ItemIdentity identity, std::optional<ItemIdentity> container) {
    return sourceItemIn(renderCoordinator_, resolution_, std::move(identity), std::move(container));
}

platform::Task<std::optional<SourceItem>> BarController::resolvedSourceItem(ItemIdentity identity) {
    return resolvedItemIn(resolution_, std::move(identity));
}

platform::Task<std::set<std::string>>
BarController::resolvedTitlesForBundleID(std::string bundleID) {
    return titlesIn(resolution_, std::move(bundleID));
}

void BarController::setKeptInBar(const std::string& bundleID, bool keep) {
    const ItemIdentity identity = BundleIdentity::make(bundleID);
    if (keep) {
        membershipStore_->pin(identity, builtin::launcherSource, ContextKey{});
        // The command line it runs with now, kept with the pin: an application no desktop entry
        // describes is started again that way once it has closed.
        if (services_.apps) {
            if (auto commandLine = services_.apps->commandLine(bundleID)) {
                KeptCommandLine::keep(*itemPreferenceStore_, builtin::launcherSource, identity,
                                      commandLine);
            }
        }
        if (platform::plantedFault("kept-application-pins-its-name") && services_.apps) {
            platform::spawn(*services_.executor, &pinApplicationName, services_.apps,
                            std::weak_ptr<MembershipStore>(membershipStore_), bundleID)
                .detach();
        }
    } else {
        const auto unkeep = [this](const ItemIdentity& kept) {
            membershipStore_->unpin(kept, builtin::launcherSource, ContextKey{});
            KeptCommandLine::keep(*itemPreferenceStore_, builtin::launcherSource, kept,
                                  std::nullopt);
        };
        // Every identity the application is kept under: one kept before its desktop entry was
        // installed stays kept under its former name, and its launcher would come back.
        for (const ItemIdentity& kept : KeptApplications::keptIdentities(
                 membershipStore_->current(builtin::launcherSource, ContextKey{}), bundleID)) {
            unkeep(kept);
        }
        unkeep(identity);
    }
    scheduleConfigurationPersist();
    platform::spawn(*services_.executor, &refreshIfAlive, std::weak_ptr<InputRouting>(inputRouter_),
                    std::weak_ptr<RenderCoordinating>(renderCoordinator_))
        .detach();
}

void BarController::persistAfterRefresh() {
    platform::assertMainThread("BarController.persistAfterRefresh");
    saveAwaitsRefresh_ = true;
    // A drag's end refreshes the bar; a change committed with no drag in flight asks for the
    // refresh itself, so the save never waits for one that is not coming.
    if (!inputRouter_->isDragActive()) {
        platform::spawn(*services_.executor, &refreshIfAlive,
                        std::weak_ptr<InputRouting>(inputRouter_),
                        std::weak_ptr<RenderCoordinating>(renderCoordinator_))
            .detach();
    }
}

void BarController::refreshKeptPlaces() {
    platform::assertMainThread("BarController.refreshKeptPlaces");
    if (!saveAwaitsRefresh_) {
        return;
    }
    saveAwaitsRefresh_ = false;
    // One write of each file: the state as the refresh left it, and the configuration a save
    // asked for meanwhile would have written.
    presetCoordinator_->persistNow();
}

void BarController::flushConfiguration(std::function<void()> done) {
    platform::spawn(*services_.executor, &flushAfterPendingApply, presetCoordinator_,
                    std::move(done))
        .detach();
}

bool BarController::chromeSetting(const std::string& key) const {
    return settings_->reader(builtin::chrome)->boolValue(key).value_or(true);
}

std::optional<ChromeConfig> BarController::activeChrome() const {
    const auto strategy = chrome_->active();
    return strategy ? std::optional(strategy->chrome()) : std::nullopt;
}

StatusMenuNoticeFacts BarController::statusNoticeFacts() const {
    StatusMenuNoticeFacts facts;
    presetCoordinator_->addStatusNotices(facts);
    facts.stepNotice = settingsCoordinator_->lastStepNotice();
    facts.linkOpenFailureNotice = settingsCoordinator_->lastLinkOpenFailureNotice();
    facts.volumeEjectFailureNotice = settingsCoordinator_->lastVolumeEjectFailureNotice();
    facts.canvasWatchdogPausedLabel = settingsCoordinator_->suspendedCanvasLabel();
    const BarMediaSummary media = settingsCoordinator_->backgroundCanvasKind();
    facts.unreadableMedia = media.kind == BarMediaSummary::Kind::unreadable;
    facts.shadersUnavailable = media.cause == BarMediaSummary::Cause::shadersUnavailable;
    return facts;
}

std::optional<std::string> BarController::settingText(const std::string& extensionID,
                                                      const std::string& key) const {
    return settings_->reader(extensionID)->string(key);
}

void BarController::noteChromeChanged() {
    if (onChromeChange_) {
        onChromeChange_();
    }
}

void BarController::openSettings() {
    if (openSettings_) {
        openSettings_();
    }
}

void BarController::keepUntilStop(std::shared_ptr<platform::Disposable> token) {
    if (token) {
        commandTokens_.push_back(std::move(token));
    }
}

void BarController::watchPendingWork() {
    const std::weak_ptr<RenderCoordinating> weakRender = renderCoordinator_;
    const auto askForPass = [weakRender] {
        if (const auto render = weakRender.lock()) {
            render->refreshPendingWork();
        }
    };
    pendingWorkToken_ = resolution_->onPendingWork(askForPass);
    if (!resolution_->pendingSignals().empty() ||
        !resolution_->pendingDecorationRefresh().empty()) {
        askForPass();
    }
}

} // namespace vorlane
