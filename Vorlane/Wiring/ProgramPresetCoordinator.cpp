// The preset coordinator wired to the bar controller.
#include "Vorlane/Wiring/ProgramPresetCoordinator.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/HostServiceKeys.h"
#include "Hosting/History/DamagedStoreDeclarations.h"
#include "Hosting/Materials/BarMaterialRealizerUnionRegistry.h"
#include "Hosting/SharedConfiguration/ShippedKeyDefaults.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Faults/PlantedFault.h"

#include <stdexcept>

namespace vorlane {

bool ControllerPresetHost::groupedActive() const {
    const auto shape = shape_.lock();
    return shape && shape->groupedActive;
}

std::optional<ChromeConfig> ControllerPresetHost::chromeConfig() const {
    const auto chrome = chrome_.lock();
    if (!chrome || bar_.expired()) {
        return std::nullopt;
    }
    const auto strategy = chrome->active();
    if (!strategy) {
        return std::nullopt;
    }
    return strategy->chrome();
}

std::vector<BadgeKindDescriptor> ControllerPresetHost::badgeKinds() const {
    const auto kinds = badgeKinds_.lock();
    return kinds && !bar_.expired() ? kinds->ordered() : std::vector<BadgeKindDescriptor>{};
}

bool ControllerPresetHost::isDragActive() const {
    const auto input = live(input_);
    return input && input->isDragActive();
}

ChromeOverride ControllerPresetHost::launchChromeOverride() const {
    const auto bar = bar_.lock();
    return bar ? bar->launchChromeOverride() : ChromeOverride::none;
}

std::optional<bool> ControllerPresetHost::launchGroupedChoice() const {
    const auto bar = bar_.lock();
    return bar ? bar->launchGroupedChoice() : std::nullopt;
}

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
    if (const auto bar = bar_.lock()) {
        bar->captureGestureBaseline();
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
    if (const auto bar = bar_.lock()) {
        bar->noteChromeChanged();
    }
}

void ControllerPresetHost::reinstallKeymapMonitor() {
    if (const auto bar = bar_.lock()) {
        bar->reinstallKeymapMonitor();
    }
}

void ControllerPresetHost::applyFocusLive() {
    if (const auto bar = bar_.lock()) {
        bar->reapplyFocusMode();
    }
}

platform::Task<bool> ControllerPresetHost::refresh() {
    const auto render = bar_.expired() ? nullptr : render_.lock();
    if (!render) {
        co_return false;
    }
    co_return co_await render->refresh();
}

void ControllerPresetHost::relayoutActiveIndicators() {
    if (const auto render = bar_.expired() ? nullptr : render_.lock()) {
        render->relayoutActiveIndicators();
    }
}

ProgramPresetCoordinator::ProgramPresetCoordinator(std::shared_ptr<PresetCoordinator> coordinator,
                                                   const PresetParts& parts)
    : coordinator_(std::move(coordinator)),
      presetHost_(std::make_shared<ControllerPresetHost>(parts)), commands_(parts.commands),
      port_(parts.bar) {}

void ProgramPresetCoordinator::link(const PresetCoordinatorLinks& links) {
    bar_ = port_;
    settingsCoordinator_ = links.settings;
    presetHost_->connect(links);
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

void ProgramPresetCoordinator::noteUndoHistoryBegins() {
    coordinator_->noteUndoHistoryBegins();
}

std::optional<ConfigSnapshot> ProgramPresetCoordinator::liveConfiguration() const {
    return coordinator_->liveSnapshot().config;
}

bool ProgramPresetCoordinator::loadPersistedConfig() {
    const bool applied = coordinator_->loadPersistedConfig();
    if (const auto bar = bar_.lock()) {
        bar->applyLaunchGroupedChoice();
    }
    return applied;
}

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

using BarAction = std::function<platform::Task<void>(PresetBarControl&)>;

// The bar is held only while the action starts; what the action awaits holds what it needs
// itself.
platform::Task<void> runWhileBarLives(std::weak_ptr<PresetBarControl> weak, BarAction action) {
    std::optional<platform::Task<void>> started;
    if (const auto bar = weak.lock()) {
        started.emplace(action(*bar));
    }
    if (started) {
        co_await std::move(*started);
    }
}

platform::Task<void> finished() {
    co_return;
}

} // namespace

void ProgramPresetCoordinator::registerAppCommands() {
    const auto bar = bar_.lock();
    const auto registry = commands_.lock();
    if (!bar || !registry) {
        return;
    }
    const auto stepSettings = [steps = settingsCoordinator_](void (SettingsCoordinating::*step)()) {
        return [steps, step](PresetBarControl&) {
            if (const auto coordinator = steps.lock()) {
                ((*coordinator).*step)();
            }
            return finished();
        };
    };
    const auto stepGroup = [](bool forward) {
        return [forward](PresetBarControl& control) { return control.stepGroupWindow(forward); };
    };
    const struct {
        const std::string& id;
        const char* label;
        std::string_view combo;
        BarAction action;
    } commands[] = {
        {builtin::barSettingsCommand, "Open Settings", ShippedKeyDefaults::openSettings,
         [](PresetBarControl& control) {
             control.openSettings();
             return finished();
         }},
        {builtin::groupNextCommand, "Next window in the group",
         ShippedKeyDefaults::groupStepForward, stepGroup(true)},
        {builtin::groupPreviousCommand, "Previous window in the group",
         ShippedKeyDefaults::groupStepBack, stepGroup(false)},
        {builtin::settingsUndoCommand, "Undo the last change you made",
         ShippedKeyDefaults::settingsUndo, stepSettings(&SettingsCoordinating::undo)},
        {builtin::settingsRedoCommand, "Redo the change you undid",
         ShippedKeyDefaults::settingsRedo, stepSettings(&SettingsCoordinating::redo)},
    };
    for (const auto& command : commands) {
        if (command.id == builtin::barSettingsCommand &&
            platform::plantedFault(openSettingsUnregisteredFault)) {
            continue;
        }
        try {
            // The fault: both group steps ship the forward step's combination.
            const bool shared = command.id == builtin::groupPreviousCommand &&
                                platform::plantedFault("group-steps-share-a-default");
            bar->keepUntilStop(registry->registerCommand(
                command.id, command.label,
                std::string(shared ? ShippedKeyDefaults::groupStepForward : command.combo),
                [weak = bar_, action = command.action] { return runWhileBarLives(weak, action); }));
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

void ProgramPresetCoordinator::persistNow() {
    coordinator_->setPersistScheduled(false);
    coordinator_->persistConfiguration();
}

void ProgramPresetCoordinator::persistConfiguration() {
    coordinator_->persistConfiguration();
}

bool ProgramPresetCoordinator::persistState() {
    return coordinator_->persistState();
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

void ProgramPresetCoordinator::setPinnedMaterial(std::optional<BarMaterial> material) {
    coordinator_->setPinnedMaterial(std::move(material));
}

std::optional<BarLookRestore> ProgramPresetCoordinator::captureLook() const {
    return coordinator_->captureLook();
}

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

void ProgramPresetCoordinator::addStatusNotices(StatusMenuNoticeFacts& facts) const {
    facts.writeFailures = coordinator_->writeFailures();
    facts.writeProblems = coordinator_->writeProblems();
    facts.recoveryNotice = coordinator_->recoveryNotice();
    facts.dropWarnings = coordinator_->launchDropWarnings();
    for (const auto& value : coordinator_->launchClampedValues()) {
        facts.clampedValues.push_back(
            {std::string(DamagedStoreDeclarations::configSubject), value});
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
    parts.history = bar.history ? bar.history : std::make_shared<HistoryStore>();
    parts.damageLedger = std::move(ledger);
    parts.defaults = bar.defaults;
    parts.executor = &executor;
    parts.configURL = &ConfigStore::url;
    parts.stateURL = &BarStateStore::url;
    parts.settingsDestinationsRead = bar.settingsDestinations;
    const std::weak_ptr<CommandRegistryHost> commands = bar.commands;
    parts.declaredCommandsRead = [commands] {
        const auto registry = commands.lock();
        return registry ? registry->declaredCommands() : std::vector<DeclaredCommand>{};
    };
    parts.panels = bar.panels;
    return std::make_shared<ProgramPresetCoordinator>(PresetCoordinator::create(std::move(parts)),
                                                      bar);
}

} // namespace vorlane
