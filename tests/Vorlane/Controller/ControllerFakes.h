// Recording doubles of everything the bar controller builds and drives. Every double writes what
// it is asked into one shared trace, so a test compares the order of a whole construction, start
// or stop; built-in features are fake extensions that publish a tracer service while they are
// active, so their activations and withdrawals show in the same trace.
#pragma once

#include "Engine/Extensions/Extension.h"
#include "Engine/Extensions/ExtensionContext.h"
#include "Engine/Extensions/HostServiceRegistry.h"
#include "Hosting/Extensions/ExtensionScanner.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/UI/OpenPanels.h"
#include "Sources/Common/BuiltInManifest.h"
#include "Sources/Files/DocumentService.h"
#include "Sources/Files/FolderService.h"
#include "Sources/Files/LinkService.h"
#include "Sources/Trash/TrashService.h"
#include "Sources/Volumes/VolumeService.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/HostedSections.h"
#include "tests/Sources/Decorations/DecorationTestSupport.h"
#include "tests/Sources/SourcesTestSupport.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/ScratchFolder.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane::test_support {

using Trace = std::shared_ptr<std::vector<std::string>>;

inline std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines,
                                                  const std::string& prefix) {
    std::vector<std::string> kept;
    for (const auto& line : lines) {
        if (line.rfind(prefix, 0) == 0) {
            kept.push_back(line);
        }
    }
    return kept;
}

// Published by an active fake feature; its end is the feature's withdrawal.
class TracerService final : public HostService {
public:
    TracerService(std::string id, Trace trace) : id_(std::move(id)), trace_(std::move(trace)) {}
    ~TracerService() override { trace_->push_back("withdraw " + id_); }

private:
    std::string id_;
    Trace trace_;
};

class TracingExtension final : public Extension {
public:
    TracingExtension(ExtensionManifest manifest, Trace trace)
        : manifest_(std::move(manifest)), trace_(std::move(trace)) {}
    const ExtensionManifest& manifest() const override { return manifest_; }
    void activate(std::shared_ptr<ExtensionContext> context) override {
        trace_->push_back("activate " + manifest_.id);
        (void)context->hostServices()->registerService(
            std::make_shared<TracerService>(manifest_.id, trace_), "trace." + manifest_.id);
    }

private:
    ExtensionManifest manifest_;
    Trace trace_;
};

// Answers a fake extension for every feature but those marked not built; keeps every request.
class FakeCandidates final : public BuiltInCandidates {
public:
    explicit FakeCandidates(Trace trace) : trace_(std::move(trace)) {}
    std::optional<ExtensionCandidate> candidate(const BuiltInRequest& request) override {
        requests.push_back(request);
        if (notBuilt.contains(request.id)) {
            return std::nullopt;
        }
        auto manifest = builtInSourceManifest(request.id, "Fake " + request.id, "A fake feature.",
                                              {ContributionKind::hostService});
        auto trace = trace_;
        return ExtensionCandidate(
            manifest,
            [manifest, trace] { return std::make_shared<TracingExtension>(manifest, trace); },
            std::nullopt, std::nullopt);
    }
    // The last request made for the identifier.
    const BuiltInRequest* last(const std::string& id) const {
        for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
            if (it->id == id) {
                return &*it;
            }
        }
        return nullptr;
    }

    std::set<std::string> notBuilt;
    std::vector<BuiltInRequest> requests;

private:
    Trace trace_;
};

// The real scanner, with every load and scan written into the trace first.
class TracingScanner final : public ExtensionScanning {
public:
    TracingScanner(std::shared_ptr<ExtensionScanner> inner, Trace trace)
        : inner_(std::move(inner)), trace_(std::move(trace)) {}
    ActivationStatus loadBundled(const ExtensionCandidate& candidate) override {
        trace_->push_back("load " + candidate.manifest.id);
        return inner_->loadBundled(candidate);
    }
    void registerBundledLifecycleHooks(const std::string& id, std::function<void()> onWithdraw,
                                       std::function<void()> onRestore) override {
        hookOrder.push_back(id);
        inner_->registerBundledLifecycleHooks(id, std::move(onWithdraw), std::move(onRestore));
    }
    void scan() override {
        trace_->push_back("scan");
        inner_->scan();
    }

    const std::shared_ptr<ExtensionScanner>& inner() const { return inner_; }
    std::vector<std::string> hookOrder;

private:
    std::shared_ptr<ExtensionScanner> inner_;
    Trace trace_;
};

class FakeSections final : public SectionRegistering {
public:
    explicit FakeSections(Trace trace) : trace_(std::move(trace)) {}
    void registerSection(const std::string& affinity, const std::string&,
                         const SectionAnchor& anchor, const std::string& extensionID) override {
        trace_->push_back("section.register " + affinity);
        if (refused.contains(affinity)) {
            throw SectionDeclarationError::duplicateSectionAffinity(affinity);
        }
        sections.registerSection(affinity, affinity, anchor, extensionID);
    }
    void declareTargets(const std::vector<std::string>& targets,
                        const std::string& extensionID) override {
        trace_->push_back("section.declare " + extensionID);
        sections.declareTargets(targets, extensionID);
    }
    bool enforceDeclaration(const std::string& extensionID, ExtensionLoader& loader) override {
        trace_->push_back("section.gate " + extensionID);
        if (failingGates.contains(extensionID)) {
            sections.removeDeclarations(extensionID);
            sections.declareTargets({}, extensionID);
        }
        return sections.enforceDeclaration(extensionID, loader);
    }
    void removeDeclarations(const std::string& extensionID) override {
        trace_->push_back("section.remove " + extensionID);
        sections.removeDeclarations(extensionID);
    }
    SectionModel assemble(const std::vector<std::string>& order, MainAlign justify) const override {
        return sections.assemble(order, justify);
    }
    std::vector<SectionEntry> entries() const override { return sections.entries(); }
    const SectionRegistry& registry() const { return sections.registry(); }

    HostedSections sections;
    std::set<std::string> refused;
    std::set<std::string> failingGates;

private:
    Trace trace_;
};

class FakePanelSubstrate final : public PanelSubstrate {
public:
    explicit FakePanelSubstrate(Trace trace) : trace_(std::move(trace)) {}
    void show() override { trace_->push_back("substrate.show"); }
    void setBackgroundSurfaceCleared() override { trace_->push_back("substrate.clearBackground"); }
    std::shared_ptr<platform::Disposable>
    installRightClickReinjection(std::function<void(const platform::Event&)> handler) override {
        trace_->push_back("substrate.rightClickReinjection");
        reinjected = std::move(handler);
        return std::make_shared<platform::NullDisposable>();
    }
    void setAccessibilityName(const std::string& name) override { accessibilityName = name; }
    std::optional<platform::Rect> contentWindowFrame() const override { return frame; }

    std::function<void(const platform::Event&)> reinjected;
    std::string accessibilityName;
    std::optional<platform::Rect> frame;

private:
    Trace trace_;
};

// Each coordinator double notes its construction and its host.
class TracedCoordinator {
public:
    TracedCoordinator(std::string name, Trace trace)
        : name_(std::move(name)), trace_(std::move(trace)) {
        note("make");
    }
    void note(const std::string& what) { trace_->push_back(name_ + "." + what); }
    void takeHost(std::weak_ptr<BarController> host) {
        host_ = std::move(host);
        note("host");
    }
    std::shared_ptr<BarController> host() const { return host_.lock(); }

private:
    std::string name_;
    Trace trace_;
    std::weak_ptr<BarController> host_;
};

class FakeChrome final : public ChromeCoordinating, public TracedCoordinator {
public:
    FakeChrome(Trace trace, const ChromeParts& parts)
        : TracedCoordinator("chrome", std::move(trace)), bar_(parts.bar) {}
    void setHost(std::weak_ptr<BarController> host) override { takeHost(std::move(host)); }
    void applyChrome(std::optional<double>) override { note("applyChrome"); }
    void applyPresence() override { note("applyPresence"); }
    // Loads the chrome feature through the bar once hosted.
    void loadChromeExtension() override {
        note("loadChromeExtension");
        const auto bar = bar_.lock();
        if (host() && bar) {
            (void)bar->loadChromeFeature(ChromeConfig{});
        }
    }
    void installUITestLaunchHooks() override { note("launchHooks"); }
    void pointerDidLeaveBar() override { note("pointerDidLeaveBar"); }
    void stopRevealWatch() override { note("stopRevealWatch"); }
    void stopFullscreenRevealWatch() override { note("stopFullscreenRevealWatch"); }

private:
    std::weak_ptr<ChromeBarControl> bar_;
};

class FakeTower final : public TowerCoordinating, public TracedCoordinator {
public:
    explicit FakeTower(Trace trace) : TracedCoordinator("tower", std::move(trace)) {}
    void setHost(std::weak_ptr<BarController> host) override { takeHost(std::move(host)); }
    void bindTowerCallbacks() override { note("bindCallbacks"); }
    void installFocusLossObservers() override { note("focusLossObservers"); }
    void installPointerMoveMonitors() override { note("pointerMoveMonitors"); }
    void removeMonitorsAndObservers() override { note("removeMonitors"); }
    void teardown() override { note("teardown"); }
    std::optional<ItemIdentity> openGroupIdentity() const override { return openGroup; }
    std::optional<platform::Rect> openGroupItemScreenFrame() const override { return openFrame; }
    bool isDismissalSuspended() const override { return dismissalSuspended; }
    platform::Task<void> reopenGroup(ItemIdentity group, platform::Rect frame) override {
        reopened.emplace_back(group.token, frame);
        co_return;
    }
    void dismissTower() override { note("dismissTower"); }

    std::optional<ItemIdentity> openGroup;
    std::optional<platform::Rect> openFrame;
    bool dismissalSuspended = false;
    std::vector<std::pair<std::string, platform::Rect>> reopened;
};

class FakeInput final : public InputRouting, public TracedCoordinator {
public:
    explicit FakeInput(Trace trace) : TracedCoordinator("input", std::move(trace)) {}
    void setHost(std::weak_ptr<BarController> host) override { takeHost(std::move(host)); }
    bool isDragActive() const override { return dragActive; }
    std::optional<platform::Event> handleClickMonitorEvent(const platform::Event& event) override {
        clicks.push_back(event.type);
        return event;
    }
    void handleReinjectedRightClick(const platform::Event&) override {
        note("reinjectedRightClick");
    }
    void setClickMonitor(std::shared_ptr<platform::Disposable> token) override {
        note("clickMonitor");
        clickMonitor = std::move(token);
    }
    void installScrollMonitors() override { note("scrollMonitors"); }
    void installOverlapMoveMonitors() override { note("overlapMoveMonitors"); }
    void bindDragDestination() override { note("dragDestination"); }
    void teardown() override {
        note("teardown");
        if (clickMonitor) {
            clickMonitor->dispose();
            clickMonitor.reset();
        }
    }
    void clearTowerChildDragSource() override { note("clearTowerChildDragSource"); }

    bool dragActive = false;
    std::vector<platform::EventType> clicks;
    std::shared_ptr<platform::Disposable> clickMonitor;
};

class FakeSettings final : public SettingsCoordinating, public TracedCoordinator {
public:
    explicit FakeSettings(Trace trace) : TracedCoordinator("settings", std::move(trace)) {}
    void setHost(std::weak_ptr<BarController> host) override { takeHost(std::move(host)); }
    void writeSetting(const std::string& extensionID, const std::string& key,
                      const std::string& value) override {
        note("writeSetting " + extensionID + " " + key);
        writes.push_back({extensionID, key, value});
    }
    void setGrouping(bool grouped) override {
        note(std::string("setGrouping ") + (grouped ? "true" : "false"));
    }
    void reloadSourceExtensions() override {
        note("reloadSourceExtensions");
        if (auto controller = host()) {
            controller->reloadSourceExtensions();
        }
    }
    void applyBarMaterial() override { note("applyBarMaterial"); }
    void startCanvasWatchdog() override { note("startCanvasWatchdog"); }
    void cancelCanvasWatchdog() override { note("cancelCanvasWatchdog"); }
    void removeInstalledBarSurface() override { note("removeBarSurface"); }
    void setLastVolumeEjectFailureNotice(std::optional<std::string> notice) override {
        volumeNotice = std::move(notice);
    }
    void setLastLinkOpenFailureNotice(std::optional<std::string> notice) override {
        linkNotice = std::move(notice);
    }
    CodableColor configuredSolidColor() const override { return CodableColor{}; }

    void mergeIntoBag(const decltype(SettingsBag::values)& values,
                      const std::string& extensionID) override {
        note("mergeIntoBag " + extensionID);
        merged.emplace_back(extensionID, values);
    }
    void applyChromeChange(const std::string& extensionID, const std::string& key) override {
        note("applyChromeChange " + extensionID + " " + key);
    }
    SectionModel assembleSections() override {
        note("assembleSections");
        return sectionModel;
    }
    void restoreSectionOrder(const std::vector<std::string>& order) override {
        note("restoreSectionOrder");
        restoredOrders.push_back(order);
    }
    void settleOpenUndoStep() override { note("settleOpenUndoStep"); }
    void pruneUndoStack() override { note("pruneUndoStack"); }
    void recordStep(SettingsCommand command) override {
        note("recordStep " + command.name);
        steps.push_back(std::move(command));
    }
    void undo() override { note("undo"); }
    void redo() override { note("redo"); }
    SettingsStepPresentation stepPresentation() const override { return presentation; }
    Keymap liveKeymap() const override { return keymap; }
    std::optional<std::string> lastStepNotice() const override { return stepNotice; }
    std::optional<std::string> lastLinkOpenFailureNotice() const override { return linkNotice; }
    std::optional<std::string> lastVolumeEjectFailureNotice() const override {
        return volumeNotice;
    }

    struct Write {
        std::string extensionID, key, value;
    };
    std::vector<std::pair<std::string, decltype(SettingsBag::values)>> merged;
    SectionModel sectionModel;
    std::vector<std::vector<std::string>> restoredOrders;
    std::vector<SettingsCommand> steps;
    SettingsStepPresentation presentation;
    // What the bar's key monitor is installed from.
    Keymap keymap;
    std::optional<std::string> stepNotice;
    std::vector<Write> writes;
    std::optional<std::string> volumeNotice;
    std::optional<std::string> linkNotice;
};

class FakePreset final : public PresetCoordinating, public TracedCoordinator {
public:
    explicit FakePreset(Trace trace) : TracedCoordinator("preset", std::move(trace)) {}
    void setHost(std::weak_ptr<BarController> host) override { takeHost(std::move(host)); }
    bool loadPersistedConfig() override {
        note("loadPersistedConfig");
        if (auto controller = host()) {
            controller->applyLaunchGroupedChoice();
        }
        return storedConfigApplies;
    }
    bool applyFlagshipPreset(int index, bool fromSettings) override {
        note("applyFlagshipPreset " + std::to_string(index) + (fromSettings ? " true" : " false"));
        return flagshipApplies;
    }
    void registerAppCommands() override { note("registerAppCommands"); }
    std::optional<std::string> activePresetName() const override { return presetName; }
    void clearActivePresetName() override { presetName.reset(); }
    bool previewRetainedVersion(const HistoryEntry& entry) override {
        note("preview " + entry.id);
        return versionApplies;
    }
    bool commitRetainedVersion(const HistoryEntry& entry) override {
        note("commit " + entry.id);
        return versionApplies;
    }
    void applySnapshot(const PresetEnvelope& envelope) override {
        note("applySnapshot");
        applied.push_back(envelope);
    }
    HistoryPreviewState& historyPreview() override { return preview; }
    bool persistScheduled() const override { return scheduled; }
    void setPersistScheduled(bool value) override { scheduled = value; }
    void persistNow() override {
        scheduled = false;
        persistConfiguration();
    }
    void persistConfiguration() override {
        note("persist");
        ++persists;
    }
    // Answers `stateWrites` while it has answers left, then true.
    bool persistState() override {
        note("persistState");
        if (const auto controller = host()) {
            writtenStates.push_back(controller->currentBarState());
        }
        if (stateWrites.empty()) {
            return true;
        }
        const bool written = stateWrites.front();
        stateWrites.erase(stateWrites.begin());
        return written;
    }
    // Kept as the real coordinator keeps it, so the background can be pinned through it.
    std::optional<BarMaterial> pinnedMaterial() const override { return pinned; }
    void setPinnedMaterial(std::optional<BarMaterial> material) override {
        pinned = std::move(material);
    }
    std::optional<BarMaterial> pinned;
    platform::Task<void> pendingApply() override { co_return; }
    void addStatusNotices(StatusMenuNoticeFacts& facts) const override {
        facts.recoveryNotice = recoveryNotice;
    }
    std::optional<std::string> recoveryNotice;

    std::optional<HistoryEntry> mintRetainedVersion(HistoryEntryKind kind, bool deduplicates,
                                                    std::vector<PresetCarriedPart>) override {
        note("mint " + toString(kind) + (deduplicates ? " deduplicated" : ""));
        return std::nullopt;
    }
    platform::Task<void> applyRestorePoint(BarRestorePoint point) override {
        note("applyRestorePoint");
        restoredPoints.push_back(std::move(point));
        co_return;
    }
    platform::Task<void> applyReset(BarResetScope scope) override {
        note(std::string("applyReset ") +
             (scope == BarResetScope::arrangement ? "arrangement" : "allSettings"));
        co_return;
    }

    std::vector<BarRestorePoint> restoredPoints;
    std::optional<std::string> presetName;
    bool storedConfigApplies = false;
    bool versionApplies = true;
    HistoryPreviewState preview;
    std::vector<PresetEnvelope> applied;
    bool flagshipApplies = false;
    bool scheduled = false;
    int persists = 0;
    std::vector<bool> stateWrites;
    // The bar state each persistState was asked to write.
    std::vector<BarState> writtenStates;
};

class FakeRender final : public RenderCoordinating, public TracedCoordinator {
public:
    explicit FakeRender(Trace trace) : TracedCoordinator("render", std::move(trace)) {}
    void setHost(std::weak_ptr<BarController> host) override { takeHost(std::move(host)); }
    platform::Task<bool> refresh() override {
        note("refresh");
        co_return true;
    }
    void refreshFromSpaceChange() override { note("refreshFromSpaceChange"); }
    // Counted apart from the trace: sources may signal at any step of a start or stop.
    void refreshPendingWork() override { ++pendingWorkRequests; }
    void markActiveItem() override { note("markActiveItem"); }
    void flushDisplay() override { note("flush"); }
    void teardown() override { note("teardown"); }
    double currentThickness() override { return thickness; }
    std::optional<double> settledContentExtent() const override { return contentExtent; }
    double currentMainAxisLength() const override { return mainAxisLength; }
    std::vector<std::vector<SourceItem>>
    candidateMemberLists(const std::optional<ItemIdentity>&) const override {
        return memberLists;
    }
    std::optional<double> hoverRisePeakLift() const override { return hoverLift; }
    std::optional<platform::Point> hoverFieldCursor() const override { return cursor; }
    void setHoverFieldCursor(std::optional<platform::Point> value) override { cursor = value; }
    bool placeItemViewsAgain(double duration) override {
        note("placeItemViews " + std::to_string(duration).substr(0, 4));
        return true;
    }
    void relayoutActiveIndicators() override { note("relayoutActiveIndicators"); }
    void invalidateRenderGate() override { note("invalidateRenderGate"); }
    std::vector<BarItemPlace> itemViewPlaces() const override { return places; }
    double reserveThickness() override { return reserve; }

    // The bar's item views, as a test lays them out.
    std::vector<BarItemPlace> places;
    double reserve = 48.0;
    int pendingWorkRequests = 0;
    double thickness = 52.0;
    std::optional<double> contentExtent;
    double mainAxisLength = 0.0;
    std::vector<std::vector<SourceItem>> memberLists;
    std::optional<double> hoverLift;
    std::optional<platform::Point> cursor;
};

class FixedGrantsForController final : public GrantPreflightReading {
public:
    bool isGranted(GrantKind kind) const override {
        return kind == GrantKind::axTrust ? axTrust : screenCapture;
    }
    bool axTrust = true;
    bool screenCapture = false;
};

class QuietTrash final : public TrashService {
public:
    bool isEmpty() const override { return true; }
    platform::Task<void> trash(std::vector<std::string>) override { co_return; }
    platform::Task<void> empty() override { co_return; }
    void open() override {}
    std::shared_ptr<platform::Disposable> onChange(std::function<void()>) override {
        return std::make_shared<platform::NullDisposable>();
    }
};

class QuietDocuments final : public DocumentService {
public:
    bool exists(const std::string&) const override { return false; }
    platform::Task<bool> open(std::string) override { co_return false; }
};

class QuietFolders final : public FolderService {
public:
    bool exists(const std::string&) const override { return false; }
    platform::Task<bool> open(std::string) override { co_return false; }
    platform::Task<std::vector<FolderEntryDescriptor>> entries(std::string, std::size_t) override {
        co_return std::vector<FolderEntryDescriptor>{};
    }
};

class QuietLinks final : public LinkService {
public:
    platform::Task<bool> open(std::string) override { co_return false; }
    std::optional<std::string> resolvedURL(const std::string&) const override {
        return std::nullopt;
    }
};

class ListedVolumes final : public VolumeService {
public:
    std::vector<VolumeInfo> mountedVolumes() const override { return volumes; }
    platform::Task<bool> open(std::string) override { co_return false; }
    std::shared_ptr<platform::Disposable> onChange(std::function<void()>) override {
        return std::make_shared<platform::NullDisposable>();
    }
    std::vector<VolumeInfo> volumes;
};

// Answers every eject with the same outcome and keeps the identities asked about.
class AnsweringEjecter final : public VolumeEjecter {
public:
    platform::Task<VolumeEjectOutcome> eject(ItemIdentity identity) override {
        asked.push_back(identity.token);
        co_return answer;
    }
    VolumeEjectOutcome answer = VolumeEjectOutcome::ejected();
    std::vector<std::string> asked;
};

// A controller over recording doubles, in-memory defaults and fake live services.
class ControllerHarness : public ExecutorFixture {
protected:
    void SetUp() override { ExecutorFixture::SetUp(); }
    void TearDown() override {
        controller.reset();
        forgetParts();
        ExecutorFixture::TearDown();
    }

    std::optional<std::string> variable(const std::string& name) const {
        const auto found = environment.find(name);
        if (found == environment.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    BarControllerServices services() {
        BarControllerServices s;
        s.windows = windows;
        s.spaces = spaces;
        s.apps = apps;
        s.grants = grants;
        s.links = std::make_shared<QuietLinks>();
        s.trash = std::make_shared<QuietTrash>();
        s.documents = std::make_shared<QuietDocuments>();
        s.folders = std::make_shared<QuietFolders>();
        s.volumes = volumes;
        s.volumeEjecter = ejecter;
        s.notificationBadges = std::make_shared<FakeNotificationBadges>();
        s.browserProfiles = std::make_shared<FakeBrowserProfiles>();
        s.unresponsiveness = std::make_shared<FakeUnresponsiveness>();
        s.fileWorkspace = fileWorkspace;
        s.openPanels = openPanels;
        auto trace = this->trace;
        s.startUnresponsivenessMonitor = [trace] { trace->push_back("unresponsiveness.start"); };
        s.stopUnresponsivenessMonitor = [trace] { trace->push_back("unresponsiveness.stop"); };
        s.defaults = defaults;
        s.extensionsDirectory = extensions.path() / "Extensions";
        s.history = history;
        s.hotkeys = hotkeys;
        s.executor = &executor;
        return s;
    }

    BarControllerFactories factories() {
        BarControllerFactories f;
        f.hostLifetime = [this](const std::shared_ptr<SpaceService>& spaceService) {
            trace->push_back("hostLifetime");
            HostLifetimeServices lifetime;
            lifetime.membershipStore = std::make_shared<MembershipStore>();
            lifetime.renderOverrideStore = std::make_shared<RenderOverrideStore>();
            lifetime.itemPreferenceStore = std::make_shared<ItemPreferenceStore>();
            lifetime.existenceOracle = std::make_shared<ExistenceOracle>(
                spaceService, 3, std::chrono::seconds(1), [] { return platform::WallInstant{}; });
            lifetime.userGroupStore = std::make_shared<UserGroupStore>();
            lifetime.restoredState = restoredState;
            return lifetime;
        };
        f.substrate = [this](DockEdge edge, const ScreenMetrics&) {
            trace->push_back("substrate.make");
            substrateEdge = edge;
            return substrate;
        };
        f.sections = [this] { return sections; };
        f.candidates = [this] { return candidates; };
        f.scanner = [this](const ScannerInputs& inputs) -> std::shared_ptr<ExtensionScanning> {
            scanner = std::make_shared<TracingScanner>(
                std::make_shared<ExtensionScanner>(
                    inputs.loader, inputs.classifier,
                    std::make_shared<ExtensionState>(inputs.defaults), inputs.consentStore,
                    inputs.directory, inputs.signatureReader),
                trace);
            return scanner;
        };
        f.chrome = [this](const ChromeParts& parts) {
            return chrome = std::make_shared<FakeChrome>(trace, parts);
        };
        f.tower = [this](const TowerParts&) { return tower = std::make_shared<FakeTower>(trace); };
        f.inputRouter = [this](const InputParts&) {
            return input = std::make_shared<FakeInput>(trace);
        };
        f.settings = [this](const SettingsParts&) {
            return settingsCoordinator = std::make_shared<FakeSettings>(trace);
        };
        f.preset = [this](const PresetParts&) {
            return preset = std::make_shared<FakePreset>(trace);
        };
        f.render = [this](const RenderParts&) {
            return render = std::make_shared<FakeRender>(trace);
        };
        return f;
    }

    // The makers, each keeping what the controller hands it before it makes its part, so a test
    // reads the stores, registries and loader the controller built through them.
    BarControllerFactories keepingParts(BarControllerFactories f) {
        f.hostLifetime = [this, make = std::move(f.hostLifetime)](
                             const std::shared_ptr<SpaceService>& spaceService) {
            auto lifetime = make(spaceService);
            membership = lifetime.membershipStore;
            itemPreferences = lifetime.itemPreferenceStore;
            userGroups = lifetime.userGroupStore;
            return lifetime;
        };
        f.scanner = [this, make = std::move(f.scanner)](const ScannerInputs& inputs) {
            loader = inputs.loader;
            return make(inputs);
        };
        f.inputRouter = [this, make = std::move(f.inputRouter)](const InputParts& parts) {
            inputParts = parts;
            return madeInput = make(parts);
        };
        f.settings = [this, make = std::move(f.settings)](const SettingsParts& parts) {
            settingsParts = parts;
            return make(parts);
        };
        f.render = [this, make = std::move(f.render)](const RenderParts& parts) {
            renderParts = parts;
            return madeRender = make(parts);
        };
        return f;
    }

    // Lets go of what the makers were handed, so it goes with the controller.
    void forgetParts() {
        inputParts.reset();
        settingsParts.reset();
        renderParts.reset();
        madeInput.reset();
        madeRender.reset();
    }

    // The controller over `f`, on the harness's screen, services and environment.
    std::shared_ptr<BarController> buildWith(BarControllerFactories f,
                                             std::function<void()> onChromeChange) {
        controller = BarController::create(
            ScreenMetrics{platform::Rect{{0, 0}, {1440, 900}}, platform::Rect{{0, 0}, {1440, 875}}},
            services(), keepingParts(std::move(f)), [] {}, std::move(onChromeChange),
            [this](const std::string& name) { return variable(name); });
        return controller;
    }

    std::shared_ptr<BarController> build() {
        return buildWith(factories(), [this] { trace->push_back("onChromeChange"); });
    }

    // What the makers were handed.
    const std::shared_ptr<SettingsStore>& settingsStore() const { return settingsParts->settings; }
    const std::shared_ptr<ResolutionHost>& resolution() const { return renderParts->resolution; }
    const BarShape& shape() const { return *settingsParts->shape; }
    // The bar as the input coordinator reaches it.
    std::shared_ptr<InputBarControl> inputBar() const { return inputParts->bar.lock(); }
    const HostServiceResolving& catalog() const { return loader->host()->services(); }

    // The trace's lines with one of the prefixes, in order; a prefix ending in "$" matches the
    // whole line only.
    std::vector<std::string> traceOf(std::initializer_list<std::string> prefixes) const {
        std::vector<std::string> kept;
        for (const auto& line : *trace) {
            for (const auto& prefix : prefixes) {
                const bool exact = !prefix.empty() && prefix.back() == '$';
                if (exact ? line == prefix.substr(0, prefix.size() - 1)
                          : line.rfind(prefix, 0) == 0) {
                    kept.push_back(line);
                    break;
                }
            }
        }
        return kept;
    }

    Trace trace = std::make_shared<std::vector<std::string>>();
    std::map<std::string, std::string> environment;
    std::shared_ptr<platform::InMemoryUserDefaults> defaults =
        std::make_shared<platform::InMemoryUserDefaults>();
    ScratchFolder extensions;
    std::shared_ptr<FakeWindowService> windows = std::make_shared<FakeWindowService>();
    std::shared_ptr<FakeSpaceService> spaces = std::make_shared<FakeSpaceService>();
    std::shared_ptr<FakeAppService> apps = std::make_shared<FakeAppService>();
    std::shared_ptr<FixedGrantsForController> grants = std::make_shared<FixedGrantsForController>();
    std::shared_ptr<HistoryStore> history =
        std::make_shared<HistoryStore>(extensions.path() / "History");
    std::shared_ptr<ListedVolumes> volumes = std::make_shared<ListedVolumes>();
    std::shared_ptr<AnsweringEjecter> ejecter = std::make_shared<AnsweringEjecter>();
    // The file manager and the open panel of the file verbs; none unless a test sets them.
    std::shared_ptr<DocumentWorkspace> fileWorkspace;
    std::shared_ptr<platform::OpenPanelPresenter> openPanels;
    std::optional<BarState> restoredState;
    // The keymap's claims; none watches through a global monitor.
    std::shared_ptr<platform::GlobalHotkeys> hotkeys;
    std::optional<DockEdge> substrateEdge;
    std::shared_ptr<FakePanelSubstrate> substrate = std::make_shared<FakePanelSubstrate>(trace);
    std::shared_ptr<FakeSections> sections = std::make_shared<FakeSections>(trace);
    std::shared_ptr<FakeCandidates> candidates = std::make_shared<FakeCandidates>(trace);
    std::shared_ptr<TracingScanner> scanner;
    std::shared_ptr<FakeChrome> chrome;
    std::shared_ptr<FakeTower> tower;
    std::shared_ptr<FakeInput> input;
    std::shared_ptr<FakeSettings> settingsCoordinator;
    std::shared_ptr<FakePreset> preset;
    std::shared_ptr<FakeRender> render;
    std::shared_ptr<BarController> controller;
    std::shared_ptr<ExtensionLoader> loader;
    std::shared_ptr<MembershipStore> membership;
    std::shared_ptr<ItemPreferenceStore> itemPreferences;
    std::shared_ptr<UserGroupStore> userGroups;
    std::optional<InputParts> inputParts;
    std::optional<SettingsParts> settingsParts;
    std::optional<RenderParts> renderParts;
    // What the input and render makers made, whichever makers they are.
    std::shared_ptr<InputRouting> madeInput;
    std::shared_ptr<RenderCoordinating> madeRender;
};

} // namespace vorlane::test_support
