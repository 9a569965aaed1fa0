// Recording doubles of everything the bar controller builds and drives. Every double writes what
// it is asked into one shared trace, so a test compares the order of a whole construction, start
// or stop; built-in features are fake extensions that publish a tracer service while they are
// active, so their activations and withdrawals show in the same trace.
//
// The doubles' and the harness's bodies live in ControllerFakes.cpp, compiled once: every test
// unit of the controller and the probe kit includes this header, and each of them emitting the
// doubles' virtual tables, the makers' lambdas and the harness's construction again made those
// units the slowest of the sanitizer build.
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
#include "Vorlane/Settings/SettingsPorts.h"
#include "Vorlane/Wiring/HostedSections.h"
#include "tests/Sources/Decorations/DecorationTestSupport.h"
#include "tests/Sources/SourcesTestSupport.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/ScratchFolder.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane::test_support {

using Trace = std::shared_ptr<std::vector<std::string>>;

std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines,
                                           const std::string& prefix);

// Published by an active fake feature; its end is the feature's withdrawal.
class TracerService final : public HostService {
public:
    TracerService(std::string id, Trace trace);
    ~TracerService() override;

private:
    std::string id_;
    Trace trace_;
};

class TracingExtension final : public Extension {
public:
    TracingExtension(ExtensionManifest manifest, Trace trace);
    const ExtensionManifest& manifest() const override;
    void activate(std::shared_ptr<ExtensionContext> context) override;

private:
    ExtensionManifest manifest_;
    Trace trace_;
};

// Answers a fake extension for every feature but those marked not built; keeps every request.
class FakeCandidates final : public BuiltInCandidates {
public:
    explicit FakeCandidates(Trace trace);
    std::optional<ExtensionCandidate> candidate(const BuiltInRequest& request) override;
    // The last request made for the identifier.
    const BuiltInRequest* last(const std::string& id) const;

    std::set<std::string> notBuilt;
    std::vector<BuiltInRequest> requests;

private:
    Trace trace_;
};

// The real scanner, with every load and scan written into the trace first.
class TracingScanner final : public ExtensionScanning {
public:
    TracingScanner(std::shared_ptr<ExtensionScanner> inner, Trace trace);
    ActivationStatus loadBundled(const ExtensionCandidate& candidate) override;
    void registerBundledLifecycleHooks(const std::string& id, std::function<void()> onWithdraw,
                                       std::function<void()> onRestore) override;
    void scan() override;

    const std::shared_ptr<ExtensionScanner>& inner() const { return inner_; }
    std::vector<std::string> hookOrder;

private:
    std::shared_ptr<ExtensionScanner> inner_;
    Trace trace_;
};

class FakeSections final : public SectionRegistering {
public:
    explicit FakeSections(Trace trace);
    void registerSection(const std::string& affinity, const std::string&,
                         const SectionAnchor& anchor, const std::string& extensionID) override;
    void declareTargets(const std::vector<std::string>& targets,
                        const std::string& extensionID) override;
    bool enforceDeclaration(const std::string& extensionID, ExtensionLoader& loader) override;
    void removeDeclarations(const std::string& extensionID) override;
    SectionModel assemble(const std::vector<std::string>& order, MainAlign justify) const override;
    std::vector<SectionEntry> entries() const override;
    const SectionRegistry& registry() const { return sections.registry(); }

    HostedSections sections;
    std::set<std::string> refused;
    std::set<std::string> failingGates;

private:
    Trace trace_;
};

class FakePanelSubstrate final : public PanelSubstrate {
public:
    explicit FakePanelSubstrate(Trace trace);
    void show() override;
    void setBackgroundSurfaceCleared() override;
    std::shared_ptr<platform::Disposable>
    installRightClickReinjection(std::function<void(const platform::Event&)> handler) override;
    void setAccessibilityName(const std::string& name) override;
    std::optional<platform::Rect> contentWindowFrame() const override;

    std::function<void(const platform::Event&)> reinjected;
    std::string accessibilityName;
    std::optional<platform::Rect> frame;

private:
    Trace trace_;
};

// Each coordinator double notes its construction and its host: the bar its parts carry, taken
// when it is linked.
class TracedCoordinator {
public:
    TracedCoordinator(std::string name, Trace trace, std::weak_ptr<BarController> bar);
    void note(const std::string& what);
    void takeHost();
    std::shared_ptr<BarController> host() const { return host_.lock(); }

private:
    std::string name_;
    Trace trace_;
    std::weak_ptr<BarController> bar_;
    std::weak_ptr<BarController> host_;
};

class FakeChrome final : public ChromeCoordinating, public TracedCoordinator {
public:
    FakeChrome(Trace trace, const ChromeParts& parts, std::weak_ptr<BarController> bar);
    void link(const ChromeCoordinatorLinks& links) override;
    void applyChrome(std::optional<double>) override;
    void applyPresence() override;
    // Loads the chrome feature through the bar once hosted.
    void loadChromeExtension() override;
    void installUITestLaunchHooks() override;
    void pointerDidLeaveBar() override;
    void stopRevealWatch() override;
    void stopFullscreenRevealWatch() override;

private:
    std::weak_ptr<ChromeBarControl> bar_;
};

class FakeTower final : public TowerCoordinating, public TracedCoordinator {
public:
    FakeTower(Trace trace, std::weak_ptr<BarController> bar);
    void link(const TowerCoordinatorLinks& links) override;
    void bindTowerCallbacks() override;
    void installFocusLossObservers() override;
    void installPointerMoveMonitors() override;
    void removeMonitorsAndObservers() override;
    void teardown() override;
    std::optional<ItemIdentity> openGroupIdentity() const override;
    std::optional<platform::Rect> openGroupItemScreenFrame() const override;
    bool isDismissalSuspended() const override;
    platform::Task<void> reopenGroup(ItemIdentity group, platform::Rect frame) override;
    void dismissTower() override;

    std::optional<ItemIdentity> openGroup;
    std::optional<platform::Rect> openFrame;
    bool dismissalSuspended = false;
    std::vector<std::pair<std::string, platform::Rect>> reopened;
};

class FakeInput final : public InputRouting, public TracedCoordinator {
public:
    FakeInput(Trace trace, std::weak_ptr<BarController> bar);
    void link(const InputCoordinatorLinks& links) override;
    bool isDragActive() const override;
    std::optional<platform::Event> handleClickMonitorEvent(const platform::Event& event) override;
    void handleReinjectedRightClick(const platform::Event&) override;
    void setClickMonitor(std::shared_ptr<platform::Disposable> token) override;
    void installScrollMonitors() override;
    void installOverlapMoveMonitors() override;
    void bindDragDestination() override;
    void teardown() override;
    void clearTowerChildDragSource() override;

    bool dragActive = false;
    std::vector<platform::EventType> clicks;
    std::shared_ptr<platform::Disposable> clickMonitor;
};

class FakeSettings final : public SettingsCoordinating, public TracedCoordinator {
public:
    // With the section registry it was handed, its sections are assembled as the settings
    // coordinator assembles them without a stored order, unless a test sets `sectionModel`.
    FakeSettings(Trace trace, std::shared_ptr<SectionRegistering> sections,
                 std::weak_ptr<BarController> bar);
    void link(const SettingsCoordinatorLinks& links) override;
    void writeSetting(const std::string& extensionID, const std::string& key,
                      const std::string& value) override;
    // The settings window's editing port, whose edits land in `edits`, apart from the deferred
    // writes above.
    std::weak_ptr<SettingsEditing> editing() const override { return editingPort; }
    void setGrouping(bool grouped) override;
    void reloadSourceExtensions() override;
    void applyBarMaterial() override;
    void startCanvasWatchdog() override;
    void cancelCanvasWatchdog() override;
    void removeInstalledBarSurface() override;
    void setLastVolumeEjectFailureNotice(std::optional<std::string> notice) override;
    void setLastLinkOpenFailureNotice(std::optional<std::string> notice) override;
    CodableColor configuredSolidColor() const override;

    void mergeIntoBag(const decltype(SettingsBag::values)& values,
                      const std::string& extensionID) override;
    void applyChromeChange(const std::string& extensionID, const std::string& key) override;
    SectionModel assembleSections() override;
    void restoreSectionOrder(const std::vector<std::string>& order) override;
    void settleOpenUndoStep() override;
    void pruneUndoStack() override;
    void recordStep(SettingsCommand command) override;
    void undo() override;
    void redo() override;
    SettingsStepPresentation stepPresentation() const override;
    Keymap liveKeymap() const override;
    std::optional<std::string> lastStepNotice() const override;
    std::optional<std::string> lastLinkOpenFailureNotice() const override;
    std::optional<std::string> lastVolumeEjectFailureNotice() const override;

    struct Write {
        std::string extensionID, key, value;
    };
    std::vector<std::pair<std::string, decltype(SettingsBag::values)>> merged;
    std::optional<SectionModel> sectionModel;
    std::shared_ptr<SectionRegistering> sections;
    std::vector<std::vector<std::string>> restoredOrders;
    std::vector<SettingsCommand> steps;
    SettingsStepPresentation presentation;
    // What the bar's key monitor is installed from.
    Keymap keymap;
    std::optional<std::string> stepNotice;
    std::vector<Write> writes;
    std::vector<Write> edits;
    std::shared_ptr<SettingsEditing> editingPort;
    std::optional<std::string> volumeNotice;
    std::optional<std::string> linkNotice;
};

class FakePreset final : public PresetCoordinating, public TracedCoordinator {
public:
    FakePreset(Trace trace, std::weak_ptr<BarController> bar);
    void link(const PresetCoordinatorLinks& links) override;
    bool loadPersistedConfig() override;
    bool applyFlagshipPreset(int index, bool fromSettings) override;
    void registerAppCommands() override;
    std::optional<std::string> activePresetName() const override;
    void clearActivePresetName() override;
    bool previewRetainedVersion(const HistoryEntry& entry) override;
    bool commitRetainedVersion(const HistoryEntry& entry) override;
    void applySnapshot(const PresetEnvelope& envelope) override;
    HistoryPreviewState& historyPreview() override;
    bool persistScheduled() const override;
    void setPersistScheduled(bool value) override;
    void persistNow() override;
    void persistConfiguration() override;
    // Answers `stateWrites` while it has answers left, then true.
    bool persistState() override;
    // Kept as the real coordinator keeps it, so the background can be pinned through it.
    std::optional<BarMaterial> pinnedMaterial() const override;
    void setPinnedMaterial(std::optional<BarMaterial> material) override;
    std::optional<BarMaterial> pinned;
    platform::Task<void> pendingApply() override;
    void addStatusNotices(StatusMenuNoticeFacts& facts) const override;
    std::optional<std::string> recoveryNotice;

    std::optional<HistoryEntry> mintRetainedVersion(HistoryEntryKind kind, bool deduplicates,
                                                    std::vector<PresetCarriedPart> parts) override;
    platform::Task<void> applyRestorePoint(BarRestorePoint point) override;
    platform::Task<void> applyReset(BarResetScope scope) override;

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
    FakeRender(Trace trace, std::weak_ptr<BarController> bar);
    void link(const RenderCoordinatorLinks& links) override;
    platform::Task<bool> refresh() override;
    void refreshFromSpaceChange() override;
    // Counted apart from the trace: sources may signal at any step of a start or stop.
    void refreshPendingWork() override;
    void markActiveItem() override;
    void flushDisplay() override;
    void teardown() override;
    double currentThickness() override;
    std::optional<double> settledContentExtent() const override;
    double currentMainAxisLength() const override;
    std::vector<std::vector<SourceItem>>
    candidateMemberLists(const std::optional<ItemIdentity>&) const override;
    std::optional<double> hoverRisePeakLift() const override;
    std::optional<platform::Point> hoverFieldCursor() const override;
    void setHoverFieldCursor(std::optional<platform::Point> value) override;
    bool placeItemViewsAgain(double duration) override;
    void relayoutActiveIndicators() override;
    void invalidateRenderGate() override;
    std::vector<BarItemPlace> itemViewPlaces() const override;
    double reserveThickness() override;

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
    bool isGranted(GrantKind kind) const override;
    bool axTrust = true;
    bool screenCapture = false;
};

class QuietTrash final : public TrashService {
public:
    bool isEmpty() const override;
    platform::Task<void> trash(std::vector<std::string>) override;
    platform::Task<void> empty() override;
    void open() override;
    std::shared_ptr<platform::Disposable> onChange(std::function<void()>) override;
};

class QuietDocuments final : public DocumentService {
public:
    bool exists(const std::string&) const override;
    platform::Task<bool> open(std::string) override;
};

class QuietFolders final : public FolderService {
public:
    bool exists(const std::string&) const override;
    platform::Task<bool> open(std::string) override;
    platform::Task<std::vector<FolderEntryDescriptor>> entries(std::string, std::size_t) override;
};

class QuietLinks final : public LinkService {
public:
    platform::Task<bool> open(std::string) override;
    std::optional<std::string> resolvedURL(const std::string&) const override;
};

class ListedVolumes final : public VolumeService {
public:
    std::vector<VolumeInfo> mountedVolumes() const override;
    platform::Task<bool> open(std::string) override;
    std::shared_ptr<platform::Disposable> onChange(std::function<void()>) override;
    std::vector<VolumeInfo> volumes;
};

// Answers every eject with the same outcome and keeps the identities asked about.
class AnsweringEjecter final : public VolumeEjecter {
public:
    platform::Task<VolumeEjectOutcome> eject(ItemIdentity identity) override;
    VolumeEjectOutcome answer = VolumeEjectOutcome::ejected();
    std::vector<std::string> asked;
};

// A controller over recording doubles, in-memory defaults and fake live services.
class ControllerHarness : public ExecutorFixture {
protected:
    ControllerHarness();
    ~ControllerHarness() override;

    void SetUp() override;
    void TearDown() override;

    std::optional<std::string> variable(const std::string& name) const;

    BarControllerServices services();

    BarControllerFactories factories();

    // The makers, each keeping what the controller hands it before it makes its part, so a test
    // reads the stores, registries and loader the controller built through them.
    BarControllerFactories keepingParts(BarControllerFactories f);

    // Lets go of what the makers were handed, so it goes with the controller.
    void forgetParts();

    // The controller over `f`, on the harness's screen, services and environment.
    std::shared_ptr<BarController> buildWith(BarControllerFactories f,
                                             std::function<void()> onChromeChange);

    std::shared_ptr<BarController> build();

    // What the makers were handed.
    const std::shared_ptr<SettingsStore>& settingsStore() const { return settingsParts->settings; }
    const std::shared_ptr<ResolutionHost>& resolution() const { return renderParts->resolution; }
    const BarShape& shape() const { return *settingsParts->shape; }
    // The bar as the input coordinator reaches it.
    std::shared_ptr<InputBarControl> inputBar() const { return inputParts->bar.lock(); }
    const HostServiceResolving& catalog() const;

    // The trace's lines with one of the prefixes, in order; a prefix ending in "$" matches the
    // whole line only.
    std::vector<std::string> traceOf(std::initializer_list<std::string> prefixes) const;

    Trace trace;
    std::map<std::string, std::string> environment;
    std::shared_ptr<platform::InMemoryUserDefaults> defaults;
    ScratchFolder extensions;
    std::shared_ptr<FakeWindowService> windows;
    std::shared_ptr<FakeSpaceService> spaces;
    std::shared_ptr<FakeAppService> apps;
    std::shared_ptr<FixedGrantsForController> grants;
    std::shared_ptr<HistoryStore> history;
    std::shared_ptr<ListedVolumes> volumes;
    std::shared_ptr<AnsweringEjecter> ejecter;
    // The file manager and the open panel of the file verbs; none unless a test sets them.
    std::shared_ptr<DocumentWorkspace> fileWorkspace;
    std::shared_ptr<platform::OpenPanelPresenter> openPanels;
    std::optional<BarState> restoredState;
    // The keymap's claims; none watches through a global monitor.
    std::shared_ptr<platform::GlobalHotkeys> hotkeys;
    std::optional<DockEdge> substrateEdge;
    std::shared_ptr<FakePanelSubstrate> substrate;
    std::shared_ptr<FakeSections> sections;
    std::shared_ptr<FakeCandidates> candidates;
    std::shared_ptr<TracingScanner> scanner;
    std::shared_ptr<FakeChrome> chrome;
    std::shared_ptr<FakeTower> tower;
    std::shared_ptr<FakeInput> input;
    std::shared_ptr<FakeSettings> settingsCoordinator;
    std::shared_ptr<FakePreset> preset;
    std::shared_ptr<FakeRender> render;
    std::shared_ptr<BarController> controller;
    // The controller being built, as its ports are made: the doubles' host.
    std::weak_ptr<BarController> building;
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
