// The preset coordinator as the bar controller drives it: its port answered over the controller
// and the coordinators it holds, and the coordinator put behind the controller's preset port.
#pragma once

#include "Vorlane/Controller/BarControllerServices.h"
#include "Vorlane/Controller/ControllerPorts.h"
#include "Vorlane/Presets/PresetCoordinator.h"
#include "Vorlane/Presets/PresetPorts.h"

#include <memory>
#include <string_view>

namespace vorlane {

// Every call goes to the bar held weakly, and does nothing without it.
class ControllerPresetHost final : public PresetHost {
public:
    // Answers from the bar, the parts its preset maker was handed and the coordinators it is
    // linked to, each held weakly; as without a bar until the controller links it.
    explicit ControllerPresetHost(const PresetParts& parts)
        : shape_(parts.shape), chrome_(parts.chrome), badgeKinds_(parts.badgeKinds),
          port_(parts.bar) {}

    // Answers from the bar once linked.
    void connect(const PresetCoordinatorLinks& links) {
        bar_ = port_;
        chromeCoordinator_ = links.chrome;
        tower_ = links.tower;
        input_ = links.input;
        settingsCoordinator_ = links.settings;
        render_ = links.render;
    }

    bool isPresent() const override { return !bar_.expired(); }
    bool groupedActive() const override;
    std::optional<ChromeConfig> chromeConfig() const override;
    std::vector<BadgeKindDescriptor> badgeKinds() const override;
    bool isDragActive() const override;
    ChromeOverride launchChromeOverride() const override;
    std::optional<bool> launchGroupedChoice() const override;
    void mergeIntoBag(const std::string& extensionID, const std::string& key,
                      SettingsValue value) override;
    SectionModel assembleSections() const override;
    void restoreSectionOrder(const std::vector<std::string>& order) override;
    CodableColor configuredSolidColor() const override;
    void reloadSourceExtensions() override;
    void applyBarMaterial() override;
    void settleOpenUndoStep() override;
    void recordStep(SettingsCommand command) override;
    void recaptureGestureBaseline() override;
    void dismissTower() override;
    void installPointerMoveMonitors() override;
    void loadChromeExtension() override;
    void applyChrome() override;
    void applyPresence() override;
    void chromeDidChange() override;
    void reinstallKeymapMonitor() override;
    void applyFocusLive() override;
    platform::Task<bool> refresh() override;
    void relayoutActiveIndicators() override;

private:
    // A coordinator while the controller lives.
    template <class T> std::shared_ptr<T> live(const std::weak_ptr<T>& part) const {
        return bar_.expired() ? nullptr : part.lock();
    }
    std::shared_ptr<SettingsCoordinating> settingsCoordinator() const {
        return live(settingsCoordinator_);
    }
    std::shared_ptr<TowerCoordinating> tower() const { return live(tower_); }
    std::shared_ptr<ChromeCoordinating> chromeCoordinator() const {
        return live(chromeCoordinator_);
    }

    std::weak_ptr<const BarShape> shape_;
    std::weak_ptr<ChromeStrategyRegistry> chrome_;
    std::weak_ptr<BadgeKindUnionRegistry> badgeKinds_;
    std::weak_ptr<ChromeCoordinating> chromeCoordinator_;
    std::weak_ptr<TowerCoordinating> tower_;
    std::weak_ptr<InputRouting> input_;
    std::weak_ptr<SettingsCoordinating> settingsCoordinator_;
    std::weak_ptr<RenderCoordinating> render_;
    std::weak_ptr<PresetBarControl> port_;
    std::weak_ptr<PresetBarControl> bar_;
};

class ProgramPresetCoordinator final : public PresetCoordinating {
public:
    // `parts` are those the preset maker was handed: its host answers from them.
    ProgramPresetCoordinator(std::shared_ptr<PresetCoordinator> coordinator,
                             const PresetParts& parts);

    // The coordinator's port over the controller; the launch's grouping choice is applied over
    // whatever the load applied.
    void link(const PresetCoordinatorLinks& links) override;
    bool previewRetainedVersion(const HistoryEntry& entry) override;
    bool commitRetainedVersion(const HistoryEntry& entry) override;
    void applySnapshot(const PresetEnvelope& envelope) override;
    HistoryPreviewState& historyPreview() override;
    void noteUndoHistoryBegins() override;
    std::optional<ConfigSnapshot> liveConfiguration() const override;
    bool loadPersistedConfig() override;
    // 0 is Berth, 1 Keel, 2 Spar; any other index applies nothing.
    bool applyFlagshipPreset(int index, bool write) override;
    void resetConfiguration(BarResetScope scope) override {
        coordinator_->resetConfiguration(scope);
    }
    void savePresetThroughPanel() override { coordinator_->savePresetThroughPanel(); }
    void loadPresetThroughPanel() override { coordinator_->loadPresetThroughPanel(); }
    // Registers the program's own commands (open the settings, step through the windows of the
    // frontmost window's group, undo and redo a settings change) with their default key
    // combinations; the bar removes them when it stops. One whose registration fails is left
    // out.
    void registerAppCommands() override;
    // The planted fault that leaves Open Settings out of the registered commands.
    static constexpr std::string_view openSettingsUnregisteredFault = "open-settings-unregistered";
    bool persistScheduled() const override;
    void setPersistScheduled(bool scheduled) override;
    void persistNow() override;
    void persistConfiguration() override;
    bool persistState() override;
    std::optional<HistoryEntry> mintRetainedVersion(HistoryEntryKind kind, bool deduplicates,
                                                    std::vector<PresetCarriedPart> parts) override;
    platform::Task<void> applyRestorePoint(BarRestorePoint point) override;
    platform::Task<void> applyReset(BarResetScope scope) override;
    std::optional<BarMaterial> pinnedMaterial() const override;
    void setPinnedMaterial(std::optional<BarMaterial> material) override;
    std::optional<BarLookRestore> captureLook() const override;
    platform::Task<void> pendingApply() override;
    void addStatusNotices(StatusMenuNoticeFacts& facts) const override;
    std::optional<std::string> activePresetName() const override {
        return coordinator_->activePresetName();
    }
    void clearActivePresetName() override { coordinator_->clearActivePresetName(); }

    // The coordinator behind the port, for the maker that files it.
    const std::shared_ptr<PresetCoordinator>& coordinator() const { return coordinator_; }

private:
    std::shared_ptr<PresetCoordinator> coordinator_;
    std::shared_ptr<ControllerPresetHost> presetHost_;
    std::weak_ptr<CommandRegistryHost> commands_;
    std::weak_ptr<SettingsCoordinating> settingsCoordinator_;
    std::weak_ptr<PresetBarControl> port_;
    std::weak_ptr<PresetBarControl> bar_;
};

// The coordinator over the parts the controller hands its preset maker (its stores, the history
// and the defaults among them) and the damage ledger.
std::shared_ptr<ProgramPresetCoordinator>
makeProgramPresetCoordinator(const PresetParts& parts, std::shared_ptr<StoreDamageLedger> ledger,
                             platform::Executor& executor);

} // namespace vorlane
