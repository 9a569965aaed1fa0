// The settings window's port on the running bar: made by the controller over its public face and
// the few parts of its own the window reads, all held weakly; every member answers as a bar
// without that part once the controller is gone.
#include "Vorlane/Controller/BarController.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Extensions/ExtensionScanner.h"
#include "Hosting/Extensions/ExtensionsManagerModel.h"
#include "Hosting/Interaction/GroupAppearanceStrategy.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Vorlane/Controller/BarKeyboardAccessController.h"
#include "Vorlane/Controller/FocusModeController.h"
#include "Vorlane/Controller/SettingsStepActions.h"
#include "Vorlane/Presets/PresetCoordinator.h"
#include "Vorlane/Settings/SettingsCoordinator.h"

#include <optional>
#include <utility>

namespace vorlane {
namespace {

// What the port reads of the controller beyond its public members: the declared panes, the
// retained versions, the commands, keyboard access, the compaction strategies, the badge kinds,
// the extension scanner and runner host, and the program's settings coordinator.
struct SettingsBarParts {
    std::weak_ptr<BarController> bar;
    std::weak_ptr<DeclaredSettingsPaneRegistry> panes;
    std::weak_ptr<HistoryStore> history;
    std::weak_ptr<CommandRegistryHost> commands;
    std::weak_ptr<BarKeyboardAccessController> keyboardAccess;
    std::weak_ptr<CompactionStrategyRegistry> compaction;
    std::weak_ptr<BadgeKindUnionRegistry> badgeKinds;
    std::weak_ptr<ExtensionScanning> scanner;
    std::weak_ptr<RunnerExtensionHost> runnerHost;
    std::weak_ptr<SettingsCoordinator> settings;
};

class ProgramSettingsBar final : public shell::SettingsBarPort {
public:
    explicit ProgramSettingsBar(SettingsBarParts parts) : parts_(std::move(parts)) {}

    std::shared_ptr<const DeclaredSettingsPaneRegistry> panes() const override {
        const auto bar = parts_.bar.lock();
        return bar ? part(parts_.panes) : nullptr;
    }
    std::optional<std::string> settingText(const std::string& extensionID,
                                           const std::string& key) const override {
        const auto bar = parts_.bar.lock();
        if (!bar || !bar->settingsStore()) {
            return std::nullopt;
        }
        return bar->settingsStore()->reader(extensionID)->string(key);
    }
    void writeSetting(const std::string& extensionID, const std::string& key,
                      const std::string& value) override {
        if (const auto bar = parts_.bar.lock(); bar && bar->settingsCoordinator()) {
            bar->settingsCoordinator()->writeSetting(extensionID, key, value);
        }
    }

    void applyShippedPreset(int index) override {
        if (const auto bar = parts_.bar.lock()) {
            (void)bar->presetCoordinator()->applyFlagshipPreset(index, true);
        }
    }
    std::optional<std::string> activePresetName() const override {
        const auto bar = parts_.bar.lock();
        return bar ? bar->presetCoordinator()->activePresetName() : std::nullopt;
    }
    void resetConfiguration(bool allSettings) override {
        if (const auto bar = parts_.bar.lock()) {
            bar->presetCoordinator()->resetConfiguration(allSettings ? BarResetScope::allSettings
                                                                     : BarResetScope::arrangement);
        }
    }
    void savePreset() override {
        if (const auto bar = parts_.bar.lock()) {
            bar->presetCoordinator()->savePresetThroughPanel();
        }
    }
    void loadPreset() override {
        if (const auto bar = parts_.bar.lock()) {
            bar->presetCoordinator()->loadPresetThroughPanel();
        }
    }

    std::vector<HistoryEntry> historyEntries() const override {
        const auto bar = parts_.bar.lock();
        const auto history = part(parts_.history);
        return history ? history->loadIndex().entries : std::vector<HistoryEntry>{};
    }
    bool previewHistoryVersion(const std::string& id) override {
        const auto bar = parts_.bar.lock();
        return bar && bar->previewHistoryVersion(id);
    }
    bool commitHistoryVersion(const std::string& id) override {
        const auto bar = parts_.bar.lock();
        return bar && bar->commitHistoryVersion(id);
    }
    void revertHistoryPreview() override {
        if (const auto bar = parts_.bar.lock()) {
            bar->revertHistoryPreview();
        }
    }
    std::optional<std::string> previewedHistoryVersionID() const override {
        const auto bar = parts_.bar.lock();
        return bar ? bar->previewedHistoryVersionID() : std::nullopt;
    }

    SettingsStepPresentation stepPresentation() const override {
        const auto bar = parts_.bar.lock();
        return bar && bar->settingsCoordinator() ? bar->settingsCoordinator()->stepPresentation()
                                                 : SettingsStepPresentation{};
    }
    void dispatchSettingsUndo() override { dispatch(builtin::settingsUndoCommand); }
    void dispatchSettingsRedo() override { dispatch(builtin::settingsRedoCommand); }
    HistoryStepPresentation historyStepStatus() const override {
        const auto bar = parts_.bar.lock();
        if (!bar) {
            return HistoryStepPresentation::unavailable();
        }
        const auto& preview = bar->presetCoordinator()->historyPreview();
        const auto versions = preview.entries ? *preview.entries : historyEntries();
        const auto count = static_cast<std::int64_t>(versions.size());
        HistoryStepPresentation status;
        status.canStepBack =
            !versions.empty() && (preview.position.value_or(count) > 0 ||
                                  platform::plantedFault(historyBackAtOldestFault));
        status.canStepForward =
            preview.entries && preview.position &&
            *preview.position < static_cast<std::int64_t>(preview.entries->size()) - 1;
        status.isActive = preview.position.has_value();
        return status;
    }
    void stepHistoryBack() override {
        const auto bar = parts_.bar.lock();
        if (!bar) {
            return;
        }
        const auto& preview = bar->presetCoordinator()->historyPreview();
        const auto versions = preview.entries ? *preview.entries : historyEntries();
        const auto count = static_cast<std::int64_t>(versions.size());
        const auto position = preview.position.value_or(count) - 1;
        if (position < 0 || position >= count) {
            return;
        }
        (void)bar->presetCoordinator()->previewRetainedVersion(
            versions[static_cast<std::size_t>(position)]);
    }
    void stepHistoryForward() override {
        const auto bar = parts_.bar.lock();
        if (!bar) {
            return;
        }
        if (const auto next = previewEntry(bar->presetCoordinator()->historyPreview(), 1)) {
            (void)bar->presetCoordinator()->previewRetainedVersion(*next);
        }
    }
    void applyHistoryStep() override {
        const auto bar = parts_.bar.lock();
        if (!bar) {
            return;
        }
        if (const auto shown = previewEntry(bar->presetCoordinator()->historyPreview(), 0)) {
            (void)bar->presetCoordinator()->commitRetainedVersion(*shown);
        }
    }
    void cancelHistoryStep() override {
        if (const auto bar = parts_.bar.lock()) {
            bar->cancelHistoryScrub();
        }
    }
    void setOnUndoHistoryChange(std::function<void()> callback) override {
        if (const auto settings = settingsCoordinator()) {
            settings->onUndoHistoryChange = std::move(callback);
        }
    }
    void setOnSettingsChange(
        std::function<void(const std::string&, const std::optional<std::string>&)> callback)
        override {
        if (const auto settings = settingsCoordinator()) {
            settings->onSettingsChange = std::move(callback);
        }
    }
    void setOnHistoryPreviewChange(std::function<void()> callback) override {
        if (const auto bar = parts_.bar.lock()) {
            bar->presetCoordinator()->historyPreview().onChange = std::move(callback);
        }
    }
    void setOnExtensionStatusChange(std::function<void()> callback) override {
        // What the extensions folder holds changed too.
        if (const auto found = scanner()) {
            found->setFolderChangeObserver(callback);
        }
        if (const auto runners = part(parts_.runnerHost)) {
            runners->setStatusObserver([callback = std::move(callback)](const std::string&) {
                if (callback) {
                    callback();
                }
            });
        }
    }
    void setOnBackgroundSummaryChange(std::function<void()> callback) override {
        if (const auto bar = parts_.bar.lock(); bar && bar->settingsCoordinator()) {
            bar->settingsCoordinator()->setOnBackgroundSummaryChange(std::move(callback));
        }
    }
    void setDeclaredSectionsRead(std::function<std::vector<OwnedSettingsSection>()> read) override {
        if (const auto settings = settingsCoordinator(); settings && read) {
            settings->declaredSectionsRead = std::move(read);
        }
    }

    std::vector<DeclaredCommand> declaredCommands() const override {
        const auto commands = part(parts_.commands);
        return commands ? commands->declaredCommands() : std::vector<DeclaredCommand>{};
    }
    bool handleKeymapKeyDown(const platform::Event& event) override {
        const auto bar = parts_.bar.lock();
        return bar && bar->handleKeymapKeyDown(event);
    }
    bool shortcutHeldElsewhere(const std::string& comboText) override {
        const auto bar = parts_.bar.lock();
        return bar && bar->shortcutHeldElsewhere(comboText);
    }
    void setKeyboardAccessEnabled(bool enabled) override {
        if (const auto keyboard = part(parts_.keyboardAccess)) {
            keyboard->setEnabled(enabled);
        }
    }

    std::vector<SectionOverviewRow> sectionOverviewRows() const override {
        const auto settings = settingsCoordinator();
        return settings ? settings->sectionOverviewRows() : std::vector<SectionOverviewRow>{};
    }
    std::vector<SectionOverviewRow> arrangeSections(const std::vector<std::string>& ids) override {
        const auto settings = settingsCoordinator();
        return settings ? settings->applySectionOrderEdit(ids) : std::vector<SectionOverviewRow>{};
    }
    void resetSectionOrder() override {
        if (const auto settings = settingsCoordinator()) {
            settings->resetSectionOrder();
        }
    }
    void setSectionCompacts(const std::string& affinity, bool compacts) override {
        if (const auto settings = settingsCoordinator()) {
            settings->setSectionProtection(affinity, compacts);
        }
    }
    std::vector<CompactionStrategyRow> compactionRows() const override {
        const auto bar = parts_.bar.lock();
        const auto compaction = part(parts_.compaction);
        if (!bar || !compaction) {
            return {};
        }
        return CompactionSettingsRows::rows(CompactionPipeline{bar->compactionPipeline()},
                                            *compaction);
    }
    std::vector<CompactionStrategyRow>
    reorderCompaction(const std::vector<std::string>& ids) override {
        const auto bar = parts_.bar.lock();
        return bar && part(parts_.compaction) ? bar->reorderCompactionSteps(ids)
                                              : std::vector<CompactionStrategyRow>{};
    }
    void setCompactionEnabled(const std::string& id, bool enabled) override {
        if (const auto bar = parts_.bar.lock()) {
            bar->setCompactionStepEnabled(id, enabled);
        }
    }

    BarMediaSummary backgroundCanvasKind() const override {
        const auto bar = parts_.bar.lock();
        return bar && bar->settingsCoordinator()
                   ? bar->settingsCoordinator()->backgroundCanvasKind()
                   : BarMediaSummary::nothingChosen();
    }
    void chooseBarMedia(std::function<void(BarMediaSummary)> done,
                        std::function<void(double)> progress) override {
        const auto bar = parts_.bar.lock();
        if (bar && bar->settingsCoordinator()) {
            bar->settingsCoordinator()->chooseBarMedia(std::move(done), std::move(progress));
        } else if (done) {
            done(BarMediaSummary::nothingChosen());
        }
    }
    void cancelBarMediaPick() override {
        if (const auto bar = parts_.bar.lock(); bar && bar->settingsCoordinator()) {
            bar->settingsCoordinator()->cancelBarMediaPick();
        }
    }
    std::vector<SettingsListRow> mediaLibraryRows() const override {
        const auto bar = parts_.bar.lock();
        return bar && bar->settingsCoordinator() ? bar->settingsCoordinator()->mediaLibraryRows()
                                                 : std::vector<SettingsListRow>{};
    }
    std::vector<SettingsListRow> deleteMediaAsset(const std::string& hash) override {
        const auto bar = parts_.bar.lock();
        return bar && bar->settingsCoordinator()
                   ? bar->settingsCoordinator()->deleteMediaAsset(hash)
                   : std::vector<SettingsListRow>{};
    }
    AssetSweepStatus mediaSweepStatus() const override {
        const auto bar = parts_.bar.lock();
        return bar && bar->settingsCoordinator() ? bar->settingsCoordinator()->mediaSweepStatus()
                                                 : AssetSweepStatus::nothingToReclaim();
    }
    void reclaimUnusedMedia(std::function<void(AssetSweepStatus)> done) override {
        const auto bar = parts_.bar.lock();
        if (bar && bar->settingsCoordinator()) {
            bar->settingsCoordinator()->reclaimUnusedMedia(std::move(done));
        } else if (done) {
            done(AssetSweepStatus::nothingToReclaim());
        }
    }

    std::vector<SettingsListRow> focusExclusionRows() const override {
        const auto bar = parts_.bar.lock();
        return bar && bar->focusMode() ? bar->focusMode()->exclusionRows()
                                       : std::vector<SettingsListRow>{};
    }
    void setFocusExcluded(const std::string& bundleID, bool excluded) override {
        const auto bar = parts_.bar.lock();
        if (bar && bar->focusMode()) {
            bar->focusMode()->setExclusion(bundleID, excluded);
        }
    }

    std::vector<GroupSettingsProjection::Row> groupRows() const override {
        const auto bar = parts_.bar.lock();
        return bar ? bar->userGroupSettingsRows() : std::vector<GroupSettingsProjection::Row>{};
    }
    std::optional<std::string> groupSurfaceChoice(const std::string& token) const override {
        const auto bar = parts_.bar.lock();
        const auto group = bar ? bar->userGroup(token) : std::nullopt;
        if (!group) {
            return std::nullopt;
        }
        const auto value = group->knobs.values.find(std::string(GroupSurfaceKnob::choiceKey));
        return value == group->knobs.values.end() ? std::nullopt : value->second.asText();
    }
    void setGroupSurfaceChoice(const std::string& token,
                               const std::optional<std::string>& choice) override {
        if (const auto bar = parts_.bar.lock()) {
            bar->setUserGroupSurface(token, choice);
        }
    }
    void deleteGroup(const std::string& token) override {
        if (const auto bar = parts_.bar.lock()) {
            bar->ungroupUserGroup(token);
        }
    }
    std::vector<BadgeKindDescriptor> badgeKinds() const override {
        const auto badges = part(parts_.badgeKinds);
        return badges ? badges->ordered() : std::vector<BadgeKindDescriptor>{};
    }
    std::vector<ItemMenuRowDescriptor> itemMenuRows() const override {
        const auto bar = parts_.bar.lock();
        return bar ? bar->itemMenuRowDescriptors() : std::vector<ItemMenuRowDescriptor>{};
    }

    // Every verb ends with a rescan, so the page's next read shows what came of it.
    std::vector<InstalledExtension> installedExtensions() const override {
        const auto manager = extensionsManager();
        return manager ? manager->rows() : std::vector<InstalledExtension>{};
    }
    void setExtensionEnabled(bool enabled, const std::string& id) override {
        if (auto manager = extensionsManager()) {
            manager->setEnabled(enabled, id);
        }
    }
    void consentExtension(const std::string& id) override {
        if (auto manager = extensionsManager()) {
            manager->consent(id);
        }
    }
    void removeExtension(const std::string& id) override {
        if (auto manager = extensionsManager()) {
            manager->remove(id);
        }
    }

private:
    // The program's settings coordinator, as its maker filed it; none on a bar made over other
    // makers.
    std::shared_ptr<SettingsCoordinator> settingsCoordinator() const {
        return part(parts_.settings);
    }
    // A part of the controller while the controller lives.
    template <class T> std::shared_ptr<T> part(const std::weak_ptr<T>& weak) const {
        return parts_.bar.expired() ? nullptr : weak.lock();
    }
    std::optional<ExtensionsManagerModel> extensionsManager() const {
        auto scanner = this->scanner();
        return scanner ? std::optional<ExtensionsManagerModel>(std::in_place, std::move(scanner))
                       : std::nullopt;
    }
    // The retained version `offset` places after the one previewed, copied since stepping changes
    // the preview it came from; none without a preview or past its end.
    template <class Preview>
    static std::optional<HistoryEntry> previewEntry(const Preview& preview, std::int64_t offset) {
        if (!preview.entries || !preview.position || *preview.position < 0) {
            return std::nullopt;
        }
        const std::int64_t index = *preview.position + offset;
        if (index >= static_cast<std::int64_t>(preview.entries->size())) {
            return std::nullopt;
        }
        return (*preview.entries)[static_cast<std::size_t>(index)];
    }
    std::shared_ptr<ExtensionScanner> scanner() const {
        return std::dynamic_pointer_cast<ExtensionScanner>(part(parts_.scanner));
    }
    // On a later turn, like a key press of the command; a failed dispatch is dropped.
    void dispatch(const std::string& commandID) {
        if (const auto bar = parts_.bar.lock()) {
            bar->dispatchCommandLater(commandID);
        }
    }

    SettingsBarParts parts_;
};

} // namespace

std::shared_ptr<shell::SettingsBarPort> BarController::settingsBarPort() {
    platform::assertMainThread("BarController::settingsBarPort");
    return std::make_shared<ProgramSettingsBar>(SettingsBarParts{
        weak_from_this(), paneRegistry_, history_, commands_, keyboardAccessController_,
        compaction_, badgeKindRegistry_, scanner_, runnerHost_, programSettingsCoordinator()});
}

} // namespace vorlane
