/*
 * Runs a real BarController on doubles that write what they are asked into one shared trace, so a
 * test can compare the order of calls across parts. ControllerHarness supplies the services and
 * factories, and keepingParts wraps the factories to remember the parts the controller passes
 * around. The coordinator doubles receive a weak reference to the bar being built and use it as
 * their host only once they are linked. Some then call back into the controller, so real loading
 * code runs between the traced lines. Other doubles only give the answers a test has set, or quiet
 * defaults.
 */
#include "tests/Vorlane/Controller/ControllerFakes.h"

#include "Vorlane/Wiring/ProgramBarPorts.h"

#include <chrono>
#include <utility>

namespace vorlane::test_support {

// rfind with position 0 tests only the start of each line and does not search further. An empty
// prefix keeps every line, and the order stays as it was.
std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines,
                                           const std::string& prefix) {
    std::vector<std::string> kept;
    for (const auto& line : lines) {
        if (line.rfind(prefix, 0) == 0) {
            kept.push_back(line);
        }
    }
    return kept;
}

TracerService::TracerService(std::string id, Trace trace)
    : id_(std::move(id)), trace_(std::move(trace)) {}

// Runs when the last owner lets go of the service, so "withdraw" in the trace marks the actual
// release of the feature's contribution.
TracerService::~TracerService() {
    trace_->push_back("withdraw " + id_);
}

TracingExtension::TracingExtension(ExtensionManifest manifest, Trace trace)
    : manifest_(std::move(manifest)), trace_(std::move(trace)) {}

const ExtensionManifest& TracingExtension::manifest() const {
    return manifest_;
}

// Registers one service under "trace." plus the id, so the feature has a live contribution that
// can be checked. No reference to the service is kept here; a kept one would delay the "withdraw"
// line beyond the real withdrawal.
void TracingExtension::activate(std::shared_ptr<ExtensionContext> context) {
    trace_->push_back("activate " + manifest_.id);
    (void)context->hostServices()->registerService(
        std::make_shared<TracerService>(manifest_.id, trace_), "trace." + manifest_.id);
}

FakeCandidates::FakeCandidates(Trace trace) : trace_(std::move(trace)) {}

// Stores the request before checking notBuilt, so last() also finds requests for features that are
// then reported as not built.
std::optional<ExtensionCandidate> FakeCandidates::candidate(const BuiltInRequest& request) {
    requests.push_back(request);
    if (notBuilt.contains(request.id)) {
        return std::nullopt;
    }
    // Declares the host service kind because TracingExtension registers a host service when it is
    // activated.
    auto manifest = builtInSourceManifest(request.id, "Fake " + request.id, "A fake feature.",
                                          {ContributionKind::hostService});
    // A local copy, so that the lambda below captures the shared trace and not this object. Each
    // call of the factory makes a new extension, which lets a feature be loaded again after it was
    // withdrawn.
    auto trace = trace_;
    return ExtensionCandidate(
        manifest, [manifest, trace] { return std::make_shared<TracingExtension>(manifest, trace); },
        std::nullopt, std::nullopt);
}

// Searches from the newest request backwards, since a feature that is turned off and on is
// requested more than once. Returns null if the id was never requested. The pointer leads into
// `requests`, so copy the request if it must last.
const BuiltInRequest* FakeCandidates::last(const std::string& id) const {
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
        if (it->id == id) {
            return &*it;
        }
    }
    return nullptr;
}

TracingScanner::TracingScanner(std::shared_ptr<ExtensionScanner> inner, Trace trace)
    : inner_(std::move(inner)), trace_(std::move(trace)) {}

// Writes the line before forwarding, so it stands ahead of everything the activation traces, such
// as "activate" or "section.register". It is also written when the inner scanner then leaves the
// feature inactive.
ActivationStatus TracingScanner::loadBundled(const ExtensionCandidate& candidate) {
    trace_->push_back("load " + candidate.manifest.id);
    return inner_->loadBundled(candidate);
}

void TracingScanner::registerBundledLifecycleHooks(const std::string& id,
                                                   std::function<void()> onWithdraw,
                                                   std::function<void()> onRestore) {
    // Keeps repeats, which lets a test notice an id that was registered twice.
    hookOrder.push_back(id);
    inner_->registerBundledLifecycleHooks(id, std::move(onWithdraw), std::move(onRestore));
}

void TracingScanner::scan() {
    trace_->push_back("scan");
    inner_->scan();
}

FakeSections::FakeSections(Trace trace) : trace_(std::move(trace)) {}

// The second argument is ignored and the affinity is passed on in its place. The line is written
// before the refusal, so a refused attempt shows in the trace too.
void FakeSections::registerSection(const std::string& affinity, const std::string&,
                                   const SectionAnchor& anchor, const std::string& extensionID) {
    trace_->push_back("section.register " + affinity);
    // Throws before the registry is touched, so the refused section is not entered, while sections
    // registered earlier stay.
    if (refused.contains(affinity)) {
        throw SectionDeclarationError::duplicateSectionAffinity(affinity);
    }
    sections.registerSection(affinity, affinity, anchor, extensionID);
}

void FakeSections::declareTargets(const std::vector<std::string>& targets,
                                  const std::string& extensionID) {
    trace_->push_back("section.declare " + extensionID);
    sections.declareTargets(targets, extensionID);
}

// Forwards to the real registry in either case. For an id in failingGates it first replaces the
// declared targets with an empty list, so that the real check refuses it. With
// "app.vorlane.folders" in the set, the folder source declares its targets normally and loses them
// only here.
bool FakeSections::enforceDeclaration(const std::string& extensionID, ExtensionLoader& loader) {
    trace_->push_back("section.gate " + extensionID);
    if (failingGates.contains(extensionID)) {
        sections.removeDeclarations(extensionID);
        sections.declareTargets({}, extensionID);
    }
    return sections.enforceDeclaration(extensionID, loader);
}

void FakeSections::removeDeclarations(const std::string& extensionID) {
    trace_->push_back("section.remove " + extensionID);
    sections.removeDeclarations(extensionID);
}

// The two reading calls from here on are not traced, so they cannot disturb a comparison of
// "section." lines.
SectionModel FakeSections::assemble(const std::vector<std::string>& order,
                                    MainAlign justify) const {
    return sections.assemble(order, justify);
}

std::vector<SectionEntry> FakeSections::entries() const {
    return sections.entries();
}

FakePanelSubstrate::FakePanelSubstrate(Trace trace) : trace_(std::move(trace)) {}

void FakePanelSubstrate::show() {
    trace_->push_back("substrate.show");
}

void FakePanelSubstrate::setBackgroundSurfaceCleared() {
    trace_->push_back("substrate.clearBackground");
}

// Keeps the handler so that a test can send an event through it. The returned token does nothing,
// so disposing it leaves `reinjected` set.
std::shared_ptr<platform::Disposable> FakePanelSubstrate::installRightClickReinjection(
    std::function<void(const platform::Event&)> handler) {
    trace_->push_back("substrate.rightClickReinjection");
    reinjected = std::move(handler);
    return std::make_shared<platform::NullDisposable>();
}

void FakePanelSubstrate::setAccessibilityName(const std::string& name) {
    accessibilityName = name;
}

std::optional<platform::Rect> FakePanelSubstrate::contentWindowFrame() const {
    return frame;
}

// The "make" line shows when the controller built this coordinator. The reference to the bar is
// weak, so a fake held by a test does not keep the controller alive.
TracedCoordinator::TracedCoordinator(std::string name, Trace trace,
                                     std::weak_ptr<BarController> bar)
    : name_(std::move(name)), trace_(std::move(trace)), bar_(std::move(bar)) {
    note("make");
}

void TracedCoordinator::note(const std::string& what) {
    trace_->push_back(name_ + "." + what);
}

// Called from link in each coordinator fake. host_ is filled here and not in the constructor, so
// the calls that go through host() depend on linking having happened first.
void TracedCoordinator::takeHost() {
    host_ = bar_;
    note("host");
}

// This bar_ is the port taken from the chrome parts, separate from the controller reference that
// the base class receives.
FakeChrome::FakeChrome(Trace trace, const ChromeParts& parts, std::weak_ptr<BarController> bar)
    : TracedCoordinator("chrome", std::move(trace), std::move(bar)), bar_(parts.bar) {}

void FakeChrome::link(const ChromeCoordinatorLinks&) {
    takeHost();
}

void FakeChrome::applyChrome(std::optional<double>) {
    note("applyChrome");
}

void FakeChrome::applyPresence() {
    note("applyPresence");
}

// Traces first and loads second, so "chrome.loadChromeExtension" precedes the load line of the
// chrome feature. The load needs both a linked host and a bar port that is still alive; otherwise
// only the line is written.
void FakeChrome::loadChromeExtension() {
    note("loadChromeExtension");
    const auto bar = bar_.lock();
    if (host() && bar) {
        (void)bar->loadChromeFeature(ChromeConfig{});
    }
}

void FakeChrome::installUITestLaunchHooks() {
    note("launchHooks");
}

void FakeChrome::pointerDidLeaveBar() {
    note("pointerDidLeaveBar");
}

void FakeChrome::stopRevealWatch() {
    note("stopRevealWatch");
}

void FakeChrome::stopFullscreenRevealWatch() {
    note("stopFullscreenRevealWatch");
}

FakeTower::FakeTower(Trace trace, std::weak_ptr<BarController> bar)
    : TracedCoordinator("tower", std::move(trace), std::move(bar)) {}

void FakeTower::link(const TowerCoordinatorLinks&) {
    takeHost();
}

void FakeTower::bindTowerCallbacks() {
    note("bindCallbacks");
}

void FakeTower::installFocusLossObservers() {
    note("focusLossObservers");
}

void FakeTower::installPointerMoveMonitors() {
    note("pointerMoveMonitors");
}

void FakeTower::removeMonitorsAndObservers() {
    note("removeMonitors");
}

void FakeTower::teardown() {
    note("teardown");
}

// This answer and the two after it return whatever the test has set and write no trace line.
std::optional<ItemIdentity> FakeTower::openGroupIdentity() const {
    return openGroup;
}

std::optional<platform::Rect> FakeTower::openGroupItemScreenFrame() const {
    return openFrame;
}

bool FakeTower::isDismissalSuspended() const {
    return dismissalSuspended;
}

// Records the token and the frame in `reopened` instead of tracing them, because the frame would
// not show in a plain line.
platform::Task<void> FakeTower::reopenGroup(ItemIdentity group, platform::Rect frame) {
    reopened.emplace_back(group.token, frame);
    co_return;
}

void FakeTower::dismissTower() {
    note("dismissTower");
}

FakeInput::FakeInput(Trace trace, std::weak_ptr<BarController> bar)
    : TracedCoordinator("input", std::move(trace), std::move(bar)) {}

void FakeInput::link(const InputCoordinatorLinks&) {
    takeHost();
}

bool FakeInput::isDragActive() const {
    return dragActive;
}

// Keeps only the type of the event and hands the event back unchanged.
std::optional<platform::Event> FakeInput::handleClickMonitorEvent(const platform::Event& event) {
    clicks.push_back(event.type);
    return event;
}

void FakeInput::handleReinjectedRightClick(const platform::Event&) {
    note("reinjectedRightClick");
}

// Takes over the token. From here on it is disposed by teardown below or by a test fixture that
// still finds it set.
void FakeInput::setClickMonitor(std::shared_ptr<platform::Disposable> token) {
    note("clickMonitor");
    clickMonitor = std::move(token);
}

void FakeInput::installScrollMonitors() {
    note("scrollMonitors");
}

void FakeInput::installOverlapMoveMonitors() {
    note("overlapMoveMonitors");
}

void FakeInput::bindDragDestination() {
    note("dragDestination");
}

// Clears the pointer after disposing it, so a second teardown, or a fixture that checks the
// pointer, does not dispose the token twice.
void FakeInput::teardown() {
    note("teardown");
    if (clickMonitor) {
        clickMonitor->dispose();
        clickMonitor.reset();
    }
}

void FakeInput::clearTowerChildDragSource() {
    note("clearTowerChildDragSource");
}

namespace {

// Records each edit in its coordinator's `edits`; answers no stored text.
class RecordingSettingsEditing final : public SettingsEditing {
public:
    explicit RecordingSettingsEditing(std::vector<FakeSettings::Write>& edits) : edits_(edits) {}
    std::optional<std::string> settingText(const std::string&, const std::string&) const override {
        return std::nullopt;
    }
    void editSetting(const std::string& extensionID, const std::string& key,
                     const std::string& value) override {
        edits_.push_back({extensionID, key, value});
    }

private:
    // Refers to the list owned by FakeSettings, so the port must not be used to edit once that
    // fake has been destroyed.
    std::vector<FakeSettings::Write>& edits_;
};

} // namespace

// The editing port is bound to this object's own `edits`, which keeps edits made through the port
// apart from `writes`, the record of writeSetting.
FakeSettings::FakeSettings(Trace trace, std::shared_ptr<SectionRegistering> sections,
                           std::weak_ptr<BarController> bar)
    : TracedCoordinator("settings", std::move(trace), std::move(bar)),
      sections(std::move(sections)),
      editingPort(std::make_shared<RecordingSettingsEditing>(edits)) {}

void FakeSettings::link(const SettingsCoordinatorLinks&) {
    takeHost();
}

// The trace line carries the id and the key but not the value; the value is found only in
// `writes`.
void FakeSettings::writeSetting(const std::string& extensionID, const std::string& key,
                                const std::string& value) {
    note("writeSetting " + extensionID + " " + key);
    writes.push_back({extensionID, key, value});
}

void FakeSettings::setGrouping(bool grouped) {
    note(std::string("setGrouping ") + (grouped ? "true" : "false"));
}

// Passes the call on to the controller's real built-in features, so their load lines follow this
// line in the trace. Without a host only the line is written.
void FakeSettings::reloadSourceExtensions() {
    note("reloadSourceExtensions");
    if (auto controller = host()) {
        controller->builtInFeatures()->reloadSourceExtensions();
    }
}

void FakeSettings::applyBarMaterial() {
    note("applyBarMaterial");
}

void FakeSettings::startCanvasWatchdog() {
    note("startCanvasWatchdog");
}

void FakeSettings::cancelCanvasWatchdog() {
    note("cancelCanvasWatchdog");
}

void FakeSettings::removeInstalledBarSurface() {
    note("removeBarSurface");
}

void FakeSettings::setLastVolumeEjectFailureNotice(std::optional<std::string> notice) {
    volumeNotice = std::move(notice);
}

void FakeSettings::setLastLinkOpenFailureNotice(std::optional<std::string> notice) {
    linkNotice = std::move(notice);
}

CodableColor FakeSettings::configuredSolidColor() const {
    return CodableColor{};
}

// The trace names just the extension. The merged values are kept beside it in `merged`, in call
// order.
void FakeSettings::mergeIntoBag(const decltype(SettingsBag::values)& values,
                                const std::string& extensionID) {
    note("mergeIntoBag " + extensionID);
    merged.emplace_back(extensionID, values);
}

void FakeSettings::applyChromeChange(const std::string& extensionID, const std::string& key) {
    note("applyChromeChange " + extensionID + " " + key);
}

// A model set by the test wins. Otherwise the registered sections are assembled with an empty
// order and centred, and with no sections at all the result is an empty model.
SectionModel FakeSettings::assembleSections() {
    note("assembleSections");
    if (sectionModel) {
        return *sectionModel;
    }
    return sections ? sections->assemble({}, MainAlign::center) : SectionModel{};
}

void FakeSettings::restoreSectionOrder(const std::vector<std::string>& order) {
    note("restoreSectionOrder");
    restoredOrders.push_back(order);
}

void FakeSettings::settleOpenUndoStep() {
    note("settleOpenUndoStep");
}

void FakeSettings::pruneUndoStack() {
    note("pruneUndoStack");
}

// The name is read for the trace before the command is moved into `steps`; the other way round it
// would be read from a moved-from object.
void FakeSettings::recordStep(SettingsCommand command) {
    note("recordStep " + command.name);
    steps.push_back(std::move(command));
}

void FakeSettings::undo() {
    note("undo");
}

void FakeSettings::redo() {
    note("redo");
}

// The getters from here to the constructor of FakePreset return what a test or a setter stored,
// and leave the trace alone.
SettingsStepPresentation FakeSettings::stepPresentation() const {
    return presentation;
}

Keymap FakeSettings::liveKeymap() const {
    return keymap;
}

std::optional<std::string> FakeSettings::lastStepNotice() const {
    return stepNotice;
}

std::optional<std::string> FakeSettings::lastLinkOpenFailureNotice() const {
    return linkNotice;
}

std::optional<std::string> FakeSettings::lastVolumeEjectFailureNotice() const {
    return volumeNotice;
}

FakePreset::FakePreset(Trace trace, std::weak_ptr<BarController> bar)
    : TracedCoordinator("preset", std::move(trace), std::move(bar)) {}

void FakePreset::link(const PresetCoordinatorLinks&) {
    takeHost();
}

// Applies the launch choice of grouping through the controller's real built-in features before it
// answers. The answer is whatever the test put in storedConfigApplies and does not depend on that
// call.
bool FakePreset::loadPersistedConfig() {
    note("loadPersistedConfig");
    if (auto controller = host()) {
        controller->builtInFeatures()->applyLaunchGroupedChoice();
    }
    return storedConfigApplies;
}

// Index 2 chosen from the settings is traced as "preset.applyFlagshipPreset 2 true".
bool FakePreset::applyFlagshipPreset(int index, bool fromSettings) {
    note("applyFlagshipPreset " + std::to_string(index) + (fromSettings ? " true" : " false"));
    return flagshipApplies;
}

void FakePreset::registerAppCommands() {
    note("registerAppCommands");
}

std::optional<std::string> FakePreset::activePresetName() const {
    return presetName;
}

void FakePreset::clearActivePresetName() {
    presetName.reset();
}

// Shares versionApplies with commitRetainedVersion, so a test cannot let the preview succeed and
// the commit fail without changing the flag in between.
bool FakePreset::previewRetainedVersion(const HistoryEntry& entry) {
    note("preview " + entry.id);
    return versionApplies;
}

bool FakePreset::commitRetainedVersion(const HistoryEntry& entry) {
    note("commit " + entry.id);
    return versionApplies;
}

void FakePreset::applySnapshot(const PresetEnvelope& envelope) {
    note("applySnapshot");
    applied.push_back(envelope);
}

HistoryPreviewState& FakePreset::historyPreview() {
    return preview;
}

bool FakePreset::persistScheduled() const {
    return scheduled;
}

void FakePreset::setPersistScheduled(bool value) {
    scheduled = value;
}

// Clears the scheduled mark before persisting, so nothing counts as pending once the write has
// been recorded.
void FakePreset::persistNow() {
    scheduled = false;
    persistConfiguration();
}

// Counts as well as traces, so a test can check the number of writes even after it has cleared the
// trace.
void FakePreset::persistConfiguration() {
    note("persist");
    ++persists;
}

// Records the bar state first, so a write that is reported as failed still shows what would have
// been written. The results come from stateWrites in turn: with false and true queued, the first
// call fails, the second succeeds, and later calls succeed because the queue is empty.
bool FakePreset::persistState() {
    note("persistState");
    if (const auto controller = host()) {
        writtenStates.push_back(controller->currentBarState());
    }
    if (stateWrites.empty()) {
        return true;
    }
    // Copied out before the erase, which removes the element it is read from.
    const bool written = stateWrites.front();
    stateWrites.erase(stateWrites.begin());
    return written;
}

std::optional<BarMaterial> FakePreset::pinnedMaterial() const {
    return pinned;
}

void FakePreset::setPinnedMaterial(std::optional<BarMaterial> material) {
    pinned = std::move(material);
}

platform::Task<void> FakePreset::pendingApply() {
    co_return;
}

// Sets only the recovery notice and leaves the other facts as the caller filled them.
void FakePreset::addStatusNotices(StatusMenuNoticeFacts& facts) const {
    facts.recoveryNotice = recoveryNotice;
}

// Returns no entry, so callers have to cope with a version that was not kept. The parts it is
// given are neither traced nor recorded.
std::optional<HistoryEntry> FakePreset::mintRetainedVersion(HistoryEntryKind kind,
                                                            bool deduplicates,
                                                            std::vector<PresetCarriedPart>) {
    note("mint " + toString(kind) + (deduplicates ? " deduplicated" : ""));
    return std::nullopt;
}

platform::Task<void> FakePreset::applyRestorePoint(BarRestorePoint point) {
    note("applyRestorePoint");
    restoredPoints.push_back(std::move(point));
    co_return;
}

// Scopes other than `arrangement` are all written as "allSettings".
platform::Task<void> FakePreset::applyReset(BarResetScope scope) {
    note(std::string("applyReset ") +
         (scope == BarResetScope::arrangement ? "arrangement" : "allSettings"));
    co_return;
}

FakeRender::FakeRender(Trace trace, std::weak_ptr<BarController> bar)
    : TracedCoordinator("render", std::move(trace), std::move(bar)) {}

void FakeRender::link(const RenderCoordinatorLinks&) {
    takeHost();
}

// Completes with true without drawing anything, so the "render.refresh" line is the whole effect.
platform::Task<bool> FakeRender::refresh() {
    note("refresh");
    co_return true;
}

void FakeRender::refreshFromSpaceChange() {
    note("refreshFromSpaceChange");
}

// Counted and not traced, so these requests do not appear between the lines a test compares.
void FakeRender::refreshPendingWork() {
    ++pendingWorkRequests;
}

void FakeRender::markActiveItem() {
    note("markActiveItem");
}

void FakeRender::flushDisplay() {
    note("flush");
}

void FakeRender::teardown() {
    note("teardown");
}

// Like the other measurements below, this is a value set by the test; no layout is computed.
double FakeRender::currentThickness() {
    return thickness;
}

std::optional<double> FakeRender::settledContentExtent() const {
    return contentExtent;
}

double FakeRender::currentMainAxisLength() const {
    return mainAxisLength;
}

std::vector<std::vector<SourceItem>>
FakeRender::candidateMemberLists(const std::optional<ItemIdentity>&) const {
    return memberLists;
}

std::optional<double> FakeRender::hoverRisePeakLift() const {
    return hoverLift;
}

std::optional<platform::Point> FakeRender::hoverFieldCursor() const {
    return cursor;
}

void FakeRender::setHoverFieldCursor(std::optional<platform::Point> value) {
    cursor = value;
}

bool FakeRender::placeItemViewsAgain(double duration) {
    // to_string writes six decimals and the first four characters are kept, cut and not rounded:
    // 0.25 becomes "0.25", and 0.125 becomes "0.12".
    note("placeItemViews " + std::to_string(duration).substr(0, 4));
    return true;
}

void FakeRender::relayoutActiveIndicators() {
    note("relayoutActiveIndicators");
}

void FakeRender::invalidateRenderGate() {
    note("invalidateRenderGate");
}

std::vector<BarItemPlace> FakeRender::itemViewPlaces() const {
    return places;
}

double FakeRender::reserveThickness() {
    return reserve;
}

// Two flags cover all kinds: any kind other than axTrust gets the screenCapture answer.
bool FixedGrantsForController::isGranted(GrantKind kind) const {
    return kind == GrantKind::axTrust ? axTrust : screenCapture;
}

// The quiet services from here on report nothing present and open nothing, so the features start
// without touching real files, links or the trash.
bool QuietTrash::isEmpty() const {
    return true;
}

platform::Task<void> QuietTrash::trash(std::vector<std::string>) {
    co_return;
}

platform::Task<void> QuietTrash::empty() {
    co_return;
}

void QuietTrash::open() {}

// Drops the callback, so no change is ever reported, and the token has nothing to undo.
std::shared_ptr<platform::Disposable> QuietTrash::onChange(std::function<void()>) {
    return std::make_shared<platform::NullDisposable>();
}

bool QuietDocuments::exists(const std::string&) const {
    return false;
}

platform::Task<bool> QuietDocuments::open(std::string) {
    co_return false;
}

bool QuietFolders::exists(const std::string&) const {
    return false;
}

platform::Task<bool> QuietFolders::open(std::string) {
    co_return false;
}

platform::Task<std::vector<FolderEntryDescriptor>> QuietFolders::entries(std::string, std::size_t) {
    co_return std::vector<FolderEntryDescriptor>{};
}

platform::Task<bool> QuietLinks::open(std::string) {
    co_return false;
}

std::optional<std::string> QuietLinks::resolvedURL(const std::string&) const {
    return std::nullopt;
}

// Returns the list the test filled. Since onChange below drops its callback, changing the list
// later does not notify anyone.
std::vector<VolumeInfo> ListedVolumes::mountedVolumes() const {
    return volumes;
}

platform::Task<bool> ListedVolumes::open(std::string) {
    co_return false;
}

std::shared_ptr<platform::Disposable> ListedVolumes::onChange(std::function<void()>) {
    return std::make_shared<platform::NullDisposable>();
}

// Notes which item was asked for before giving the prepared outcome, so failed ejections are
// recorded too.
platform::Task<VolumeEjectOutcome> AnsweringEjecter::eject(ItemIdentity identity) {
    asked.push_back(identity.token);
    co_return answer;
}

// Members are initialised in the order they are declared in the class, not in the order written
// here. `extensions` has to come before `history`, and `trace` before the three fakes that receive
// it, because their initialisers read them.
ControllerHarness::ControllerHarness()
    : trace(std::make_shared<std::vector<std::string>>()),
      defaults(std::make_shared<platform::InMemoryUserDefaults>()),
      windows(std::make_shared<FakeWindowService>()), spaces(std::make_shared<FakeSpaceService>()),
      apps(std::make_shared<FakeAppService>()),
      grants(std::make_shared<FixedGrantsForController>()),
      history(std::make_shared<HistoryStore>(extensions.path() / "History")),
      volumes(std::make_shared<ListedVolumes>()), ejecter(std::make_shared<AnsweringEjecter>()),
      substrate(std::make_shared<FakePanelSubstrate>(trace)),
      sections(std::make_shared<FakeSections>(trace)),
      candidates(std::make_shared<FakeCandidates>(trace)) {}

ControllerHarness::~ControllerHarness() = default;

void ControllerHarness::SetUp() {
    ExecutorFixture::SetUp();
}

// Lets go of the controller first, then of the parts that were remembered from it, and only then
// takes down the executor fixture that the controller runs on.
void ControllerHarness::TearDown() {
    controller.reset();
    forgetParts();
    ExecutorFixture::TearDown();
}

// A name that is not in the map counts as unset, which stays distinct from a variable set to an
// empty text. The controller thus sees the test's map and not the process environment.
std::optional<std::string> ControllerHarness::variable(const std::string& name) const {
    const auto found = environment.find(name);
    if (found == environment.end()) {
        return std::nullopt;
    }
    return found->second;
}

// Services held in members can be set up and inspected by a test. Those created in place are fresh
// on every call and cannot be reached through the harness.
BarControllerServices ControllerHarness::services() {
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
    // Hides the member on purpose of capture: the two lambdas below hold the shared trace itself
    // and so do not depend on the harness.
    auto trace = this->trace;
    s.startUnresponsivenessMonitor = [trace] { trace->push_back("unresponsiveness.start"); };
    s.stopUnresponsivenessMonitor = [trace] { trace->push_back("unresponsiveness.stop"); };
    s.defaults = defaults;
    s.extensionsDirectory = extensions.path() / "Extensions";
    s.history = history;
    s.hotkeys = hotkeys;
    // A plain pointer to the harness's executor, so the controller must not be used after the
    // harness is gone.
    s.executor = &executor;
    return s;
}

// Most of these lambdas capture the harness, which therefore has to outlive every call the
// controller makes to them. The coordinator ones also store what they make, so tests can reach the
// same object the controller uses.
BarControllerFactories ControllerHarness::factories() {
    BarControllerFactories f;
    // The program's own ports over the controller: what the doubles below record is what the
    // coordinators ask of the bar through them.
    f.barPorts = programBarPorts;
    f.hostLifetime = [this](const std::shared_ptr<SpaceService>& spaceService) {
        trace->push_back("hostLifetime");
        HostLifetimeServices lifetime;
        lifetime.membershipStore = std::make_shared<MembershipStore>();
        lifetime.renderOverrideStore = std::make_shared<RenderOverrideStore>();
        lifetime.itemPreferenceStore = std::make_shared<ItemPreferenceStore>();
        // The clock given to the oracle returns the same instant on each call, so no time passes
        // for it however long the test runs.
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
    // Hands out the objects created with the harness, so `refused`, `failingGates` and `notBuilt`
    // can be set before the controller is built.
    f.sections = [this] { return sections; };
    f.candidates = [this] { return candidates; };
    // Wraps a real scanner, so enabling, disabling and the lifecycle actions behave as in the
    // program. Its state reads the controller's defaults, which is how a switch stored by a test
    // takes effect.
    f.scanner = [this](const ScannerInputs& inputs) -> std::shared_ptr<ExtensionScanning> {
        scanner = std::make_shared<TracingScanner>(
            std::make_shared<ExtensionScanner>(
                inputs.loader, inputs.classifier, std::make_shared<ExtensionState>(inputs.defaults),
                inputs.consentStore, inputs.directory, inputs.signatureReader),
            trace);
        return scanner;
    };
    // Assigns and returns in one step. `building` is filled by the wrapper around barPorts, so
    // that wrapper has to run before the coordinators are made; otherwise they would receive an
    // empty reference.
    f.chrome = [this](const ChromeParts& parts) {
        return chrome = std::make_shared<FakeChrome>(trace, parts, building);
    };
    f.tower = [this](const TowerParts&) {
        return tower = std::make_shared<FakeTower>(trace, building);
    };
    f.inputRouter = [this](const InputParts&) {
        return input = std::make_shared<FakeInput>(trace, building);
    };
    f.settings = [this](const SettingsParts& parts) {
        return settingsCoordinator =
                   std::make_shared<FakeSettings>(trace, parts.sections, building);
    };
    f.preset = [this](const PresetParts&) {
        return preset = std::make_shared<FakePreset>(trace, building);
    };
    f.render = [this](const RenderParts&) {
        return render = std::make_shared<FakeRender>(trace, building);
    };
    return f;
}

// Wraps each factory in one that remembers something and then returns the original result, so it
// works for fakes and real coordinators alike. Each original is moved into the capture of its
// replacement before the assignment happens.
BarControllerFactories ControllerHarness::keepingParts(BarControllerFactories f) {
    // An empty function must stay empty. Wrapped, it would look set and throw when it was called.
    if (f.barPorts) {
        f.barPorts = [this, make = std::move(f.barPorts)](BarController& bar) {
            // weak_from_this gives a usable reference only once a shared pointer owns the bar,
            // which holds by the time the controller asks for its ports.
            building = bar.weak_from_this();
            return make(bar);
        };
    }
    f.hostLifetime = [this, make = std::move(f.hostLifetime)](
                         const std::shared_ptr<SpaceService>& spaceService) {
        auto lifetime = make(spaceService);
        membership = lifetime.membershipStore;
        itemPreferences = lifetime.itemPreferenceStore;
        userGroups = lifetime.userGroupStore;
        return lifetime;
    };
    f.scanner = [this, make = std::move(f.scanner)](const ScannerInputs& inputs) {
        // The loader reaches the harness only here, so `loader` is null until the controller has
        // asked for its scanner.
        loader = inputs.loader;
        return make(inputs);
    };
    f.inputRouter = [this, make = std::move(f.inputRouter)](const InputParts& parts) {
        inputParts = parts;
        // Set for whatever coordinator the factory returns, whereas `input` is set only by the
        // factory that makes the fake.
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

// The remembered parts share ownership of objects the controller used, so keeping them would keep
// those objects alive after it.
void ControllerHarness::forgetParts() {
    inputParts.reset();
    settingsParts.reset();
    renderParts.reset();
    madeInput.reset();
    madeRender.reset();
}

// Takes the factories as an argument, so a test can replace single ones and still have the parts
// remembered. The screen is 1440 by 900 with a second area 875 high, which leaves 25 outside it.
std::shared_ptr<BarController> ControllerHarness::buildWith(BarControllerFactories f,
                                                            std::function<void()> onChromeChange) {
    controller = BarController::create(
        ScreenMetrics{platform::Rect{{0, 0}, {1440, 900}}, platform::Rect{{0, 0}, {1440, 875}}},
        services(), keepingParts(std::move(f)), [] {}, std::move(onChromeChange),
        [this](const std::string& name) { return variable(name); });
    return controller;
}

std::shared_ptr<BarController> ControllerHarness::build() {
    return buildWith(factories(), [this] { trace->push_back("onChromeChange"); });
}

// Valid only after a build, since it goes through the loader that the scanner factory remembered.
const HostServiceResolving& ControllerHarness::catalog() const {
    return loader->host()->services();
}

// The result follows the order of the trace, not the order of the prefixes. A prefix ending in "$"
// has to equal the whole line: "load app.vorlane.grouping$" skips "load
// app.vorlane.grouping.settings", which the same text without the "$" would keep.
std::vector<std::string>
ControllerHarness::traceOf(std::initializer_list<std::string> prefixes) const {
    std::vector<std::string> kept;
    for (const auto& line : *trace) {
        for (const auto& prefix : prefixes) {
            // The empty check comes first because back() may not be called on an empty string. An
            // empty prefix then counts as a plain one and keeps every line.
            const bool exact = !prefix.empty() && prefix.back() == '$';
            if (exact ? line == prefix.substr(0, prefix.size() - 1) : line.rfind(prefix, 0) == 0) {
                kept.push_back(line);
                // Stops at the first match, so a line that fits two prefixes is kept once.
                break;
            }
        }
    }
    return kept;
}

} // namespace vorlane::test_support
