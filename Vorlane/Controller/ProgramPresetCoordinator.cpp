// The preset coordinator wired to the bar controller.
#include "Vorlane/Controller/ProgramPresetCoordinator.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/HostServiceKeys.h"
#include "Hosting/Materials/BarMaterialRealizerUnionRegistry.h"
#include "Hosting/SharedConfiguration/ShippedKeyDefaults.h"
#include "Hosting/Stores/ConfigStore.h"

#include <stdexcept>

namespace vorlane {

// Connects the preset machinery to the running bar in both directions. Calls on the program's
// coordinator go forward to an inner preset coordinator, which reaches back through a host object
// for settings, chrome, tower and refresh work. That host resolves its collaborators at each call,
// and where one is gone it answers an empty value or does nothing. The bar controller has to be
// set as host before commands are registered, since registration without it silently does nothing.
// A factory at the end assembles the inner coordinator and the host from the same set of parts.
bool ControllerPresetHost::groupedActive() const {
    const auto shape = shape_.lock();
    return shape && shape->groupedActive;
}

// Needs the controller alive as well as the chrome registry, although only the registry is read,
// so nothing is reported for a bar that has gone. No active strategy also gives nullopt.
std::optional<ChromeConfig> ControllerPresetHost::chromeConfig() const {
    const auto chrome = chrome_.lock();
    if (!chrome || controller_.expired()) {
        return std::nullopt;
    }
    const auto strategy = chrome->active();
    if (!strategy) {
        return std::nullopt;
    }
    return strategy->chrome();
}

// As with the chrome, the kinds are withheld once the controller has gone, even if their registry
// still exists.
std::vector<BadgeKindDescriptor> ControllerPresetHost::badgeKinds() const {
    const auto kinds = badgeKinds_.lock();
    return kinds && !controller_.expired() ? kinds->ordered() : std::vector<BadgeKindDescriptor>{};
}

bool ControllerPresetHost::isDragActive() const {
    const auto c = controller_.lock();
    return c && c->isDragActive();
}

ChromeOverride ControllerPresetHost::launchChromeOverride() const {
    const auto c = controller_.lock();
    return c ? c->launchChromeOverride() : ChromeOverride::none;
}

std::optional<bool> ControllerPresetHost::launchGroupedChoice() const {
    const auto c = controller_.lock();
    return c ? c->launchGroupedChoice() : std::nullopt;
}

// Sends the value as a bag with a single entry. Without a settings coordinator the value is
// dropped and the caller is not told.
void ControllerPresetHost::mergeIntoBag(const std::string& extensionID, const std::string& key,
                                        SettingsValue value) {
    if (const auto c = settingsCoordinator()) {
        c->mergeIntoBag({{key, std::move(value)}}, extensionID);
    }
}

void ControllerPresetHost::settleOpenUndoStep() {
    if (const auto c = settingsCoordinator()) {
        c->settleOpenUndoStep();
    }
}

void ControllerPresetHost::recordStep(SettingsCommand command) {
    if (const auto c = settingsCoordinator()) {
        c->recordStep(std::move(command));
    }
}

void ControllerPresetHost::recaptureGestureBaseline() {
    if (const auto c = controller_.lock()) {
        c->captureGestureBaseline();
    }
}

SectionModel ControllerPresetHost::assembleSections() const {
    const auto c = settingsCoordinator();
    return c ? c->assembleSections() : SectionModel{};
}

void ControllerPresetHost::restoreSectionOrder(const std::vector<std::string>& order) {
    if (const auto c = settingsCoordinator()) {
        c->restoreSectionOrder(order);
    }
}

CodableColor ControllerPresetHost::configuredSolidColor() const {
    const auto c = settingsCoordinator();
    return c ? c->configuredSolidColor() : CodableColor{};
}

void ControllerPresetHost::reloadSourceExtensions() {
    if (const auto c = settingsCoordinator()) {
        c->reloadSourceExtensions();
    }
}

void ControllerPresetHost::applyBarMaterial() {
    if (const auto c = settingsCoordinator()) {
        c->applyBarMaterial();
    }
}

void ControllerPresetHost::dismissTower() {
    if (const auto c = tower()) {
        c->dismissTower();
    }
}

void ControllerPresetHost::installPointerMoveMonitors() {
    if (const auto c = tower()) {
        c->installPointerMoveMonitors();
    }
}

void ControllerPresetHost::loadChromeExtension() {
    if (const auto c = chromeCoordinator()) {
        c->loadChromeExtension();
    }
}

// Passes no explicit value, which leaves the choice of chrome to the coordinator.
void ControllerPresetHost::applyChrome() {
    if (const auto c = chromeCoordinator()) {
        c->applyChrome(std::nullopt);
    }
}

void ControllerPresetHost::applyPresence() {
    if (const auto c = chromeCoordinator()) {
        c->applyPresence();
    }
}

void ControllerPresetHost::chromeDidChange() {
    if (const auto c = controller_.lock()) {
        c->noteChromeChanged();
    }
}

void ControllerPresetHost::reinstallKeymapMonitor() {
    if (const auto c = controller_.lock()) {
        c->reinstallKeymapMonitor();
    }
}

// The render coordination is fetched through a function at each refresh, not stored, and that
// function may be empty. The order of the test matters: it is called only if it is set and the
// controller still lives. False means that there was nothing to refresh with, or is the refresh's
// own answer.
platform::Task<bool> ControllerPresetHost::refresh() {
    const auto render = render_ && !controller_.expired() ? render_() : nullptr;
    if (!render) {
        co_return false;
    }
    co_return co_await render->refresh();
}

// The host object is made here but not yet given to the inner coordinator; that waits for setHost,
// when there is a controller to reach. The command registry is kept on its own because
// registerAppCommands uses it directly.
ProgramPresetCoordinator::ProgramPresetCoordinator(std::shared_ptr<PresetCoordinator> coordinator,
                                                   const PresetParts& parts)
    : coordinator_(std::move(coordinator)),
      presetHost_(std::make_shared<ControllerPresetHost>(parts)), commands_(parts.commands) {}

// The order matters: the host object learns its controller before the inner coordinator is given
// the host, so a call back made as soon as it is set already finds the controller. The pointer is
// copied first and moved only at its last use.
void ProgramPresetCoordinator::setHost(std::weak_ptr<BarController> host) {
    host_ = host;
    presetHost_->setController(std::move(host));
    coordinator_->setHost(presetHost_);
}

bool ProgramPresetCoordinator::previewRetainedVersion(const HistoryEntry& entry) {
    return coordinator_->previewRetainedVersion(entry);
}

bool ProgramPresetCoordinator::commitRetainedVersion(const HistoryEntry& entry) {
    return coordinator_->commitRetainedVersion(entry);
}

void ProgramPresetCoordinator::applySnapshot(const PresetEnvelope& envelope) {
    coordinator_->applySnapshot(envelope);
}

HistoryPreviewState& ProgramPresetCoordinator::historyPreview() {
    return coordinator_->historyPreview();
}

// The launch choice of grouping is applied after the load so that it has the last word over the
// loaded configuration. It is applied even when the load reports false, and the result returned is
// that of the load alone.
bool ProgramPresetCoordinator::loadPersistedConfig() {
    const bool applied = coordinator_->loadPersistedConfig();
    if (const auto host = host_.lock()) {
        host->applyLaunchGroupedChoice();
    }
    return applied;
}

// Maps the plain index to the preset: 0 is berth, 1 is keel, 2 is spar. Any other index, such as 3
// or -1, gives false and applies nothing.
bool ProgramPresetCoordinator::applyFlagshipPreset(int index, bool write) {
    using Preset = PresetCoordinator::FlagshipPreset;
    switch (index) {
    case 0:
        return coordinator_->applyFlagshipPreset(Preset::berth, write);
    case 1:
        return coordinator_->applyFlagshipPreset(Preset::keel, write);
    case 2:
        return coordinator_->applyFlagshipPreset(Preset::spar, write);
    default:
        return false;
    }
}

namespace {

// A free coroutine with its arguments by value, so its frame owns what it needs even if the
// closure that started it is gone. If the controller has ended, the command finishes quietly. The
// action is a plain function pointer, so it can capture nothing.
platform::Task<void> runOnBar(std::weak_ptr<BarController> weak, void (*action)(BarController&)) {
    if (const auto bar = weak.lock()) {
        action(*bar);
    }
    co_return;
}

} // namespace

// Needs both the controller and the command registry; with either missing it registers nothing and
// reports nothing.
void ProgramPresetCoordinator::registerAppCommands() {
    const auto controller = host_.lock();
    const auto registry = commands_.lock();
    if (!controller || !registry) {
        return;
    }
    using Action = void (*)(BarController&);
    // The table lives only for this call, and its id is a reference, so each entry must name a
    // string that outlives the loop, not a temporary.
    const struct {
        const std::string& id;
        const char* label;
        std::string_view combo;
        Action action;
    } commands[] = {
        {builtin::barSettingsCommand, "Open Settings", ShippedKeyDefaults::openSettings,
         [](BarController& bar) { bar.openSettings(); }},
        {builtin::settingsUndoCommand, "Undo the last change you made",
         ShippedKeyDefaults::settingsUndo, [](BarController& bar) { bar.undoSettingsChange(); }},
        {builtin::settingsRedoCommand, "Redo the change you undid",
         ShippedKeyDefaults::settingsRedo, [](BarController& bar) { bar.redoSettingsChange(); }},
    };
    const std::weak_ptr<BarController> weak = controller;
    for (const auto& command : commands) {
        try {
            // What the registration returns is handed to the controller, which keeps it until it
            // stops. The command's closure copies the action out of the table, which is gone when
            // the command runs, and holds the controller weakly, so the registry does not keep the
            // bar alive.
            controller->keepUntilStop(registry->registerCommand(
                command.id, command.label, std::string(command.combo),
                [weak, action = command.action] { return runOnBar(weak, action); }));
        } catch (const std::exception&) {
            // Taken already: the others are still registered.
        }
    }
}

bool ProgramPresetCoordinator::persistScheduled() const {
    return coordinator_->persistScheduled();
}

void ProgramPresetCoordinator::setPersistScheduled(bool scheduled) {
    coordinator_->setPersistScheduled(scheduled);
}

// The flag is cleared before the write, so a save requested while the write is under way raises it
// again and is not wiped out afterwards.
void ProgramPresetCoordinator::persistNow() {
    coordinator_->setPersistScheduled(false);
    coordinator_->persistConfiguration();
}

void ProgramPresetCoordinator::persistConfiguration() {
    coordinator_->persistConfiguration();
}

std::optional<HistoryEntry>
ProgramPresetCoordinator::mintRetainedVersion(HistoryEntryKind kind, bool deduplicates,
                                              std::vector<PresetCarriedPart> parts) {
    return coordinator_->mintRetainedVersion(kind, deduplicates, parts);
}

platform::Task<void> ProgramPresetCoordinator::applyRestorePoint(BarRestorePoint point) {
    return PresetCoordinator::applyRestorePoint(coordinator_, std::move(point));
}

platform::Task<void> ProgramPresetCoordinator::applyReset(BarResetScope scope) {
    return PresetCoordinator::applyReset(coordinator_, scope);
}

std::optional<BarMaterial> ProgramPresetCoordinator::pinnedMaterial() const {
    return coordinator_->pinnedMaterial();
}

// Lets a caller wait until a running apply has ended. With none pending, or one already finished,
// it completes at once. The handle is held in a local, so the task being awaited stays the same
// one even if the coordinator starts another meanwhile.
platform::Task<void> ProgramPresetCoordinator::pendingApply() {
    const auto pending = coordinator_->pendingApplyTask();
    if (pending && !pending->isFinished()) {
        try {
            co_await *pending;
        } catch (const std::exception&) {
            // How the apply ended does not matter to whoever waits for its end.
        }
    }
}

std::shared_ptr<ProgramPresetCoordinator>
makeProgramPresetCoordinator(const PresetParts& bar, std::shared_ptr<StoreDamageLedger> ledger,
                             platform::Executor& executor) {
    PresetCoordinatorParts parts;
    parts.settings = bar.settings;
    parts.resolution = bar.resolution;
    parts.membershipStore = bar.membership;
    parts.renderOverrideStore = bar.renderOverrides;
    parts.itemPreferenceStore = bar.itemPreferences;
    parts.userGroupStore = bar.userGroups;
    parts.stateStore = bar.stateStore;
    parts.materials = bar.materials;
    // The bar may come without a history; a new store is made then, so the inner coordinator
    // always gets one.
    parts.history = bar.history ? bar.history : std::make_shared<HistoryStore>();
    parts.damageLedger = std::move(ledger);
    parts.defaults = bar.defaults;
    // Only the address is passed on, so the executor must outlive the coordinator.
    parts.executor = &executor;
    // The functions themselves are passed, not their results, so the file locations are asked for
    // when needed and not fixed here.
    parts.configURL = &ConfigStore::url;
    parts.stateURL = &BarStateStore::url;
    // The same parts go in a second time, for the host object, so the host and the inner
    // coordinator work over the same bar.
    return std::make_shared<ProgramPresetCoordinator>(PresetCoordinator::create(std::move(parts)),
                                                      bar);
}

} // namespace vorlane
