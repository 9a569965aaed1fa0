// The bridge between whoever edits a setting and the live bar. A write is recorded at once in the
// settings undo stack, where a burst of writes stays open until the user pauses 400 ms and then
// settles into one named step; the value is stored, applied live and saved, the settings window's
// edit stored at once and every other write on a later turn. Undo
// and redo take whole steps back and forward, narrowed to what still stands. Written values are
// gathered per extension and each extension's part of the bar is applied again once per turn.
// The coordinator also keeps the bar's sections (stored order, protection) and reads the
// built-in extensions' settings with their defaults.
#pragma once

#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Hosting/Interaction/Keymap.h"
#include "Hosting/Settings/BarStepEntries.h"
#include "Hosting/Settings/OwnedSettingsSection.h"
#include "Hosting/Settings/SectionOverview.h"
#include "Hosting/Settings/SettingsStepPresentation.h"
#include "Hosting/Settings/SettingsStepReach.h"
#include "Hosting/Settings/SettingsUndoStack.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Sources/Files/FolderPresentation.h"
#include "Strategies/Towers/HoverTowerTiming.h"
#include "Vorlane/Settings/SettingsPorts.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorlane {

// Main thread only. Made through create(); every task it starts holds it weakly and ends at once
// when it is gone.
class SettingsCoordinator final : public SettingsEditing,
                                  public std::enable_shared_from_this<SettingsCoordinator> {
public:
    // How long the open undo window waits after its last write before it settles.
    static constexpr std::chrono::milliseconds settleDelay{400};
    // The planted fault that keeps a retained version after every saved write instead of once
    // per settled step.
    static constexpr std::string_view mintPerWriteFault = "history-mint-per-write";
    // The planted fault of a materials write: a tint write drops the pinned material as a
    // material write does.
    static constexpr std::string_view tintWriteClearsPinFault = "tint-write-clears-pin";

    static std::shared_ptr<SettingsCoordinator>
    create(std::shared_ptr<SettingsStore> settings, std::shared_ptr<SettingsSectionSource> sections,
           std::shared_ptr<ResolutionHost> resolution, platform::Executor& executor);

    SettingsCoordinator(const SettingsCoordinator&) = delete;
    SettingsCoordinator& operator=(const SettingsCoordinator&) = delete;
    ~SettingsCoordinator() override;

    // The bar's ports, once it is built; until then the coordinator acts as without a bar.
    void connect(SettingsLinks links) { links_ = std::move(links); }

    // Writing. `writeSetting` records the write in the open undo window before it returns and
    // restarts the settle; the value is stored, applied and saved by a task on a later turn.
    void writeSetting(const std::string& extensionID, const std::string& key,
                      const std::string& value);
    // The settings window's edit: recorded and restarting the settle as `writeSetting` does, but
    // stored before it returns, so the one turn between the click and the bar is the live
    // apply's.
    void editSetting(const std::string& extensionID, const std::string& key,
                     const std::string& value) override;
    std::optional<std::string> settingText(const std::string& extensionID,
                                           const std::string& key) const override {
        return text(extensionID, key);
    }
    // Sets each given key, keeping the bag's others: no undo record, no live apply, no save.
    void mergeIntoBag(const decltype(SettingsBag::values)& values, const std::string& extensionID);
    // Stores and applies live, with no undo record and no save.
    platform::Task<void> writeSettingWithoutUndo(std::string extensionID, std::string key,
                                                 std::string value);

    // Steps.
    void settleOpenUndoStep();
    void undo();
    void redo();
    // Puts a whole step after the settled ones and tells the step controls.
    void recordStep(SettingsCommand command);
    // The settings by the titles the settings window gives them, as a step of them is named;
    // none when none of them has a title.
    std::optional<std::string> nameOfSettings(const std::vector<SettingsField>& fields);
    // Drops the steps that can no longer be taken back or forward; tells the step controls when
    // that changed whether undo or redo is possible.
    void pruneUndoHistory();
    SettingsStepPresentation stepPresentation() const;
    const SettingsUndoStack& undoStack() const { return undoStack_; }
    // The self-checks take steps off the history without applying them.
    SettingsUndoStack& undoStack() { return undoStack_; }
    // Told after every change of the undo history.
    std::function<void()> onUndoHistoryChange;
    // Told after every change of the stored settings, whatever made it (a write landing, an undo
    // or redo step, a retained version or a loaded file applied, another window): the extension
    // and the key changed, or no key when the extension's settings changed as a whole. It is told
    // from inside the store's change, which it may read; it acts on a later turn.
    std::function<void(const std::string& extensionID, const std::optional<std::string>& key)>
        onSettingsChange;
    // The settings window's declared sections, whose labels name the steps.
    std::function<std::vector<OwnedSettingsSection>()> declaredSectionsRead = [] {
        return std::vector<OwnedSettingsSection>{};
    };
    // The notice of the last step that left items out.
    const std::optional<std::string>& lastStepNotice() const { return lastStepNotice_; }

    // The live bar.
    // One written value brought to the running bar: an indicator band or a region preview at
    // once, everything else in the extension's one live apply of the next turn.
    void applyChromeChange(const std::string& extensionID, const std::string& key);
    void setGrouping(bool grouped);
    void reloadSourceExtensions();
    // Installs the bar's background surface for the live choice, through the hook the bar
    // gives it; nothing without one.
    void applyBarMaterial() {
        if (barMaterialApply) {
            barMaterialApply();
        }
    }
    std::function<void()> barMaterialApply;
    Keymap liveKeymap() const;

    // Sections.
    SectionModel assembleSections() const;
    std::vector<SectionOverviewRow> sectionOverviewRows() const;
    std::vector<SectionOverviewRow>
    applySectionOrderEdit(const std::vector<std::string>& liveOrder);
    void setSectionProtection(const std::string& affinity, bool compacts);
    void resetSectionOrder();
    void restoreSectionOrder(const std::vector<std::string>& order);

    // Notices the status menu shows.
    std::optional<std::string> lastLinkOpenFailureNotice;
    std::optional<std::string> lastVolumeEjectFailureNotice;
    bool isApplicationMenuUnreadable = false;

    // Readers of the built-in extensions' settings, each with its own default.
    bool focusEnabled() const;
    bool focusMaximize() const;
    bool focusDivide() const;
    bool focusMarksConcealed() const;
    bool recentApplicationsEnabled() const;
    bool documentsEnabled() const;
    bool documentsCarryOutEnabled() const;
    bool foldersEnabled() const;
    bool foldersCarryOutEnabled() const;
    bool foldersRevealOnHover() const;
    FolderSortKey folderSortKey() const;
    FolderSortDirection folderSortDirection() const;
    FolderPresentation folderPresentation() const;
    bool linksEnabled() const;
    bool volumesEnabled() const;
    bool showsDropTargetMark() const;
    bool showsApplicationMenuEntries() const;
    bool hidesApplicationMenuDuplicateTitles() const;
    bool showsRecentDocuments() const;
    BarStepReach barStepReach() const;
    BarStepEntryVisibility barStepEntryVisibility() const;
    std::optional<std::string> hostSettingText(const std::string& key) const;
    // "show." and the verb's name ("hide", "quit", ...).
    std::optional<std::string> applicationVerbSetting(const std::string& verb) const;
    // The hover tower's four times from their stored texts; absent ones take their defaults.
    HoverTowerTiming hoverTowerTiming() const;

private:
    SettingsCoordinator(std::shared_ptr<SettingsStore> settings,
                        std::shared_ptr<SettingsSectionSource> sections,
                        std::shared_ptr<ResolutionHost> resolution, platform::Executor& executor);

    static platform::Task<void> settleAfterPause(std::weak_ptr<SettingsCoordinator> weak,
                                                 platform::Executor* executor);
    static platform::Task<void> storeAndApply(std::weak_ptr<SettingsCoordinator> weak,
                                              std::string extensionID, std::string key,
                                              std::string value, bool save);
    static platform::Task<void> restoreMutations(std::weak_ptr<SettingsCoordinator> weak,
                                                 std::vector<SettingsMutation> mutations);

    // Puts one change into the open undo window and restarts its settle.
    void recordOpenEdit(const std::string& extensionID, const std::string& key,
                        std::optional<std::string> before, std::optional<std::string> after);
    void notifyHistoryChange() const;
    void clearActivePresetName() const;
    void scheduleSave() const;
    // The save a recorded write asks for (and, under its planted fault, a version per write).
    void saveWrite() const;
    // A step's name for these settings, by their cached titles.
    std::string stepNameOf(const std::vector<SettingsField>& fields);
    // Tells the versions' side when the step about to be recorded is the history's first.
    void noteStepRecording() const;
    SettingsStepReach stepReach(const SettingsCommand& command,
                                const std::vector<SettingsMutation>& mutations) const;
    void applyStep(const SettingsCommand& command, const std::vector<SettingsMutation>& mutations);

    void applyLiveState(const std::string& extensionID, const std::set<std::string>& keys);
    void applyMaterialsLive(const std::set<std::string>& keys);

    std::optional<std::string> text(const std::string& extensionID, const std::string& key) const;
    std::vector<std::string> storedSectionOrder() const;
    std::set<std::string> protectedSections() const;
    void removeFlexKey(std::string_view key);

    std::shared_ptr<SettingsStore> settings_;
    std::shared_ptr<SettingsSectionSource> sections_;
    std::shared_ptr<ResolutionHost> resolution_;
    platform::Executor* executor_;
    SettingsLinks links_;

    std::shared_ptr<platform::Disposable> settingsObservation_;
    SettingsUndoStack undoStack_;
    platform::TaskHandle<void> undoSettleTask_;
    std::optional<std::string> lastStepNotice_;
    // Labels looked up once for step names; the empty text: looked up, none found.
    std::unordered_map<SettingsField, std::string> changeLabelCache_;
    std::set<std::string> liveStateApplyScheduled_;
    std::map<std::string, std::set<std::string>> liveStateApplyPendingKeys_;
};

} // namespace vorlane
