// The bar's configuration seen as one preset: read from the live stores as an envelope, applied
// back to them (the newest apply winning over one still running), saved with the bar state after
// changes, loaded at launch (a retained version standing in for a lost or damaged file) and kept
// as retained versions.
#pragma once

#include "Engine/Commands/DeclaredCommand.h"
#include "Engine/Configuration/ConfigSnapshot.h"
#include "Engine/Configuration/ItemPreferenceStore.h"
#include "Engine/Configuration/PresetEnvelope.h"
#include "Engine/Configuration/PresetImport.h"
#include "Engine/Configuration/PresetRefusal.h"
#include "Engine/Configuration/PresetWarning.h"
#include "Engine/Configuration/RenderOverrideStore.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Rendering/BarMaterialResolver.h"
#include "Engine/Resolution/MembershipStore.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Hosting/History/ConfigRecoveryPolicy.h"
#include "Hosting/History/HistoryEntry.h"
#include "Hosting/History/HistoryRetentionPreference.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Settings/BarRestorePoint.h"
#include "Hosting/Settings/SettingsRenderedDestination.h"
#include "Hosting/SharedConfiguration/SharedConfigAuthorWords.h"
#include "Hosting/SharedConfiguration/SharedConfigDeclaredBags.h"
#include "Hosting/SharedConfiguration/SharedConfigImportReview.h"
#include "Hosting/SharedConfiguration/SharedConfigImportReviewDetail.h"
#include "Hosting/SharedConfiguration/SharedConfigPart.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"
#include "Hosting/Stores/BarState.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/StoreDamageLedger.h"
#include "Hosting/Stores/StoreWriteFailure.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/UI/Alerts.h"
#include "Sources/Composition/UserGroupStore.h"
#include "Vorlane/Presets/HistoryPreviewState.h"
#include "Vorlane/Presets/PresetActionResult.h"
#include "Vorlane/Presets/PresetPanels.h"
#include "Vorlane/Presets/PresetPorts.h"
#include "Vorlane/Presets/SharedConfigImportReviewView.h"
#include "Vorlane/Presets/SharedConfigPartOfferView.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorlane {

// The stores the coordinator reads and writes, and where the two files are.
struct PresetCoordinatorParts {
    std::shared_ptr<SettingsStore> settings;
    std::shared_ptr<ResolutionHost> resolution;
    std::shared_ptr<MembershipStore> membershipStore;
    std::shared_ptr<RenderOverrideStore> renderOverrideStore;
    std::shared_ptr<ItemPreferenceStore> itemPreferenceStore;
    std::shared_ptr<UserGroupStore> userGroupStore;
    std::shared_ptr<BarStateStore> stateStore;
    // What can be drawn now, for a material resolved from the settings.
    std::shared_ptr<const BarMaterialRealizing> materials;
    std::shared_ptr<HistoryStore> history;
    std::shared_ptr<StoreDamageLedger> damageLedger;
    // The retention cap and the recovery switch are read from here.
    std::shared_ptr<platform::UserDefaults> defaults;
    // Runs every task; its wall clock dates retained versions.
    platform::Executor* executor = nullptr;
    // Where the configuration and the bar state are; worked out at every write.
    std::function<std::filesystem::path()> configURL;
    std::function<std::filesystem::path()> stateURL;
    // A test seam of the configuration's atomic write.
    platform::AtomicWriteHooks configWriteHooks;
    // The settings window's rendered destinations now: the parts a shared file is made of.
    // None answers no destination.
    std::function<std::vector<SettingsRenderedDestination>()> settingsDestinationsRead;
    // The commands declared now, whose key combinations a shared file may bind.
    std::function<std::vector<DeclaredCommand>()> declaredCommandsRead;
    // The alerts and panels of the preset commands; without them a command that needs one
    // does nothing.
    std::shared_ptr<PresetPanels> panels;
    // A test seam of the atomic write of a saved preset file.
    platform::AtomicWriteHooks presetFileWriteHooks;
};

// Main thread only. Made through create(); every task it starts holds it weakly and ends at once
// when it is gone.
class PresetCoordinator final : public std::enable_shared_from_this<PresetCoordinator> {
public:
    // What a load records before it applies, to make itself one undoable step afterwards.
    struct PresetLoadRecord {
        std::vector<PresetCarriedPart> appliedParts;
        // Every part offered here was kept.
        bool isWhole = false;
        BarLookRestore before;
    };
    using PresetLoadReport = vorlane::PresetLoadReport;

    // Throws std::invalid_argument when a store, the history, the ledger, the defaults, the
    // executor or a file location is missing.
    static std::shared_ptr<PresetCoordinator> create(PresetCoordinatorParts parts);

    PresetCoordinator(const PresetCoordinator&) = delete;
    PresetCoordinator& operator=(const PresetCoordinator&) = delete;

    // The bar it serves; nothing is applied and the snapshot reads the settings alone until set.
    void setHost(std::shared_ptr<PresetHost> host) { host_ = std::move(host); }

    // The live configuration as an envelope; reads only.
    PresetEnvelope liveSnapshot() const;
    // Writes the stores now and starts the apply task that writes the chrome, grouping and
    // material settings, reloads and re-applies, then refreshes; a newer apply stops it at its
    // next check. `persist` saves once the task is done; `mintKind` keeps a retained version.
    void applySnapshot(const PresetEnvelope& envelope, bool persist = false,
                       std::optional<HistoryEntryKind> mintKind = std::nullopt,
                       std::optional<PresetLoadRecord> loadRecord = std::nullopt);

    // The load step. Offered parts are the review's rows that are here and carry values; the
    // record applies those of them that were kept.
    static PresetLoadRecord makeLoadRecord(const std::vector<SharedConfigImportReviewRow>& rows,
                                           const std::set<std::string>& keptIDs,
                                           BarLookRestore before);
    static PresetLoadReport makeLoadReport(const std::optional<PresetLoadRecord>& record,
                                           std::vector<std::string> skippedExtensionIDs);
    // Records "the file you loaded" as its own step when the look changed, after settling any
    // edit still open.
    void recordLoadStep(const BarLookRestore& before);
    // The task of the newest apply: the launch migration and the termination flush await it.
    // None before the first apply.
    const std::optional<platform::TaskCompletion<void>>& pendingApplyTask() const {
        return pendingApplyTask_;
    }
    std::int64_t applyGeneration() const { return applyGeneration_; }
    // How the apply tasks ended: those that brought their values to the bar, and those that
    // found a newer apply had started and stopped without finishing theirs.
    struct ApplyFollowUps {
        std::int64_t applied = 0;
        std::int64_t skippedAsStale = 0;
        bool operator==(const ApplyFollowUps&) const = default;
    };
    const ApplyFollowUps& applyFollowUps() const { return applyFollowUps_; }

    // The material the bar was last given by an apply, which wins over the settings' choice.
    const std::optional<BarMaterial>& pinnedMaterial() const { return pinnedMaterial_; }
    void setPinnedMaterial(std::optional<BarMaterial> material) {
        pinnedMaterial_ = std::move(material);
    }

    // Saving. A request starts one persist task unless one is waiting; the task clears the flag
    // first, so a change made while it writes asks for a new one.
    void requestPersist();
    bool persistScheduled() const { return persistScheduled_; }
    void setPersistScheduled(bool scheduled) { persistScheduled_ = scheduled; }
    // Writes "state.json", then "config.vorlanepreset" unless that file is held as damaged.
    // While a history preview is shown, the configuration from before it is the one written.
    void persistConfiguration();
    // A failed write of either file is pending until a later write of that file lands.
    bool persistState();
    BarState liveBarState() const;
    // Puts a bar state's overrides back into the four override stores (not the user groups).
    void seedOverrideStores(const BarState& state);
    // The pending failures; a state file that could not be written counts as the stored
    // configuration's, since the change it holds is lost just the same.
    std::set<StoreWriteFailure> writeFailures() const;
    // The files that could not be written, the state file first, and why.
    std::vector<StoreWriteProblem> writeProblems() const;

    // ---- Import of preset and shared files ----
    // The parts of a received file to load, asked once its review is made; none stops the load.
    using ImportChoice = std::function<std::optional<SharedConfigPartSelection>(
        const SharedConfigImportReview& review)>;
    // The whole load of a file the user picked: read (a file too large is refused before it is
    // read whole), decoded, its undeclared extension settings left out, reviewed, narrowed to
    // the parts `choosing` keeps, laid over the live configuration and applied as one undoable
    // step, saved and kept as an imported version. Every way out before the apply leaves the
    // live configuration, the files, the undo steps and the versions as they were.
    PresetActionResult importPresetFile(const std::filesystem::path& path,
                                        const ImportChoice& choosing);
    // Decodes configuration bytes with every check of an import and applies them as a whole
    // configuration under the program's own words; no shipped preset is active afterwards.
    // `persist` saves and keeps an imported version; the record makes the load one step.
    // `name` is for the log line only.
    PresetActionResult applyImportedBytes(const std::vector<std::uint8_t>& bytes,
                                          const std::string& name, bool persist,
                                          std::optional<PresetLoadRecord> loadRecord = std::nullopt,
                                          std::vector<std::string> skippedExtensionIDs = {});
    // The whole configuration to apply: the live one with the file's values of the kept parts
    // laid over it; nothing under a part the file declares and this machine lacks. Throws what
    // the export, the narrowing or the overlay throws.
    nlohmann::json narrowImportedDocument(const SharedConfigDeclaredBags::ImportReading& reading,
                                          const std::set<std::string>& keeping) const;
    // Applies what an import decoded (or reports how its decoding ended), as applyImportedBytes
    // does once it has decoded.
    PresetActionResult applyDecodedImport(std::variant<PresetImport, PresetActionResult> decoded,
                                          const std::string& name, bool persist,
                                          std::optional<PresetLoadRecord> loadRecord,
                                          std::vector<std::string> skippedExtensionIDs);
    // What the file would change, part by part, against the live configuration.
    SharedConfigImportReview
    reviewSharedFile(const SharedConfigDeclaredBags::ImportReading& reading) const;
    // Runs the review alert with its view: Load answers the view's selection as the alert
    // closes, anything else none; none without panels.
    std::optional<SharedConfigPartSelection>
    presentImportReviewAlert(const SharedConfigImportReview& review);
    // The review's view, offering the parts here that the review shows, all checked but those
    // that bind key combinations.
    std::unique_ptr<SharedConfigImportReviewView>
    makeImportReviewView(const SharedConfigImportReview& review,
                         SharedConfigImportReviewDetail detail) const;
    // The alert the view goes under: its title, the summary of the review, Load and Cancel.
    static platform::Alert makeImportReviewAlert(const SharedConfigImportReview& review);
    // The text of every setting the envelope carries a value for, the texts of one setting
    // joined with ", "; empty when the envelope does not write.
    static SharedConfigImportReview::ValueTexts reviewedValueTexts(const PresetEnvelope& envelope);
    // ---- End of the import ----

    // The shipped presets, in this order: Berth, Keel, Spar.
    enum class FlagshipPreset { berth, keel, spar };
    // "berth", "keel" or "spar".
    static const std::string& identifier(FlagshipPreset preset);
    // Applies a shipped preset as it reads back from its own bytes. Written afterwards when
    // `write`; otherwise this launch's chrome and grouping overrides are laid over it. No version
    // is kept. False when the preset does not write or read back.
    bool applyFlagshipPreset(FlagshipPreset preset, bool write);
    // The snapshot with this launch's chrome and grouping overrides laid over it.
    ConfigSnapshot applyLaunchOverrides(ConfigSnapshot snapshot) const;
    // The shipped preset the live configuration is, until anything else is applied.
    const std::optional<std::string>& activePresetName() const { return activePresetName_; }
    // A setting written, a step taken or the sections reordered: the live configuration is no
    // longer exactly a shipped preset.
    void clearActivePresetName() { activePresetName_.reset(); }

    // The launch load: the stored configuration, or a retained version when it is lost and the
    // user lets it be recovered; true when one was applied. When none applies, what a damaged
    // file still holds is kept as a retained version for the user to apply.
    bool loadPersistedConfig();
    const ConfigRecoveryPolicy::Outcome& launchRecoveryOutcome() const {
        return launchRecoveryOutcome_;
    }
    const std::vector<PresetWarning>& launchDropWarnings() const { return launchDropWarnings_; }
    // The numbers the configuration the launch applied held outside their bands, each with the
    // value the bar took instead; each was told in the log as it was read.
    const std::vector<ClampedChromeValue>& launchClampedValues() const {
        return launchClampedValues_;
    }
    // The words after what was kept of a damaged configuration that say where it is, and that
    // the bar runs on it only once it is applied there; then what was lost.
    static constexpr std::string_view salvagedVersionPlace =
        ", as a version under Settings > History, one Apply away (until then the bar runs the "
        "default)";
    static constexpr std::string_view salvageLostPrefix = ". Lost: ";
    // What a damaged configuration's kept row says after "Kept what could still be read: ".
    static std::string salvagedText(const std::string& kept, const std::string& lost);
    // The status menu's line on what the launch load recovered; none when nothing was lost or
    // the user turned the report off.
    std::optional<std::string> recoveryNotice() const;

    // Keeps the live configuration as a retained version; an automatic one equal to the newest
    // is skipped when `deduplicates`. Answers the new version, or nothing when none was kept.
    std::optional<HistoryEntry>
    mintRetainedVersion(HistoryEntryKind kind, bool deduplicates,
                        const std::vector<PresetCarriedPart>& appliedParts = {});

    // Shows a retained version: the configuration live before the first preview is kept as the
    // baseline, nothing is saved or kept. False when the version cannot be read.
    bool previewRetainedVersion(const HistoryEntry& entry);
    // Makes a retained version the live configuration: saved, and kept as an automatic version;
    // a preview in progress ends. False when the version cannot be read.
    bool commitRetainedVersion(const HistoryEntry& entry);
    // The planted fault that keeps a second version, undeduplicated, beside the commit's own.
    static constexpr std::string_view commitMintsTwiceFault = "history-commit-mints-twice";
    // Applies the configuration from before the preview again; nothing without a preview.
    void revertRetainedVersionPreview();
    // Previews the version one place before the one shown (the newest from the live
    // configuration); false when there is none.
    bool previewPreviousRetainedVersion();
    HistoryPreviewState& historyPreview() { return historyPreview_; }
    // The settings undo history gets its first step, or a version is applied: notes the newest
    // version kept before it, where the header's step back from the live configuration goes on.
    void noteUndoHistoryBegins();

    // Resets: one named step on the settings undo stack (undo puts the captured point back, redo
    // resets again), the reset applied on a later turn, then a version kept without
    // deduplication and a save.
    void resetConfiguration(BarResetScope scope);
    // Every extension's bag and the pinned material.
    BarLookRestore captureLook() const;
    // What the scope's reset changes, as it is now.
    BarRestorePoint captureRestorePoint(BarResetScope scope) const;
    // The forward direction of a reset step.
    static platform::Task<void> applyReset(std::weak_ptr<PresetCoordinator> weak,
                                           BarResetScope scope);
    // Puts a captured point back: the parts it holds, then the bar re-activated when it holds
    // the look.
    static platform::Task<void> applyRestorePoint(std::weak_ptr<PresetCoordinator> weak,
                                                  BarRestorePoint point);

    // ---- Saving and loading preset files --------------------------------------------------

    // Writes the live configuration to `url` as a shared package narrowed to the selection's
    // checked parts (declaring them unless every offered part is checked), with `words` as what
    // the file says it is and the running build as its writer. The file is replaced in one step
    // or left as it was; nothing else changes. True when it was written; else `why`, when
    // given, says why as the user reads it ("Permission denied").
    bool exportPreset(const std::filesystem::path& url, const SharedConfigPartSelection& selection,
                      const SharedConfigAuthorWords& words, std::string* why = nullptr);
    // The save command: the save panel with the part offer, the export, the preferences it
    // records and the alert that reports it. Nothing without panels.
    void savePresetThroughPanel();
    // The load command: the open panel, the import of the chosen file and the alert that
    // reports what it came to. Nothing without panels.
    void loadPresetThroughPanel();

    // The part offer as the save command makes it: the parts of the settings' destinations now,
    // the opening words and selection, and which of the parts carry nothing. Main thread.
    std::unique_ptr<SharedConfigPartOfferView> makePartOfferView() const;
    // The ids of those parts under which the live configuration carries no value.
    std::set<std::string> emptyPartIDs(const std::vector<SharedConfigPart>& parts) const;
    // The alert that tells the user what a preset action came to, not yet shown.
    platform::Alert makeResultAlert(const PresetActionResult& result) const;
    // The save panel around the offer, proposing the offer's name as a file name and following
    // every later change of it while the panel lives.
    std::shared_ptr<PresetSavePanel> makeSavePanel(SharedConfigPartOfferView& offer) const;
    // What both panels accept, in order: "vorlaneshare", "vorlanepreset", "json".
    static std::vector<std::string> presetContentTypes();
    // The sentence that explains a refusal to the user.
    static std::string presetRefusalText(const PresetRefusal& refusal);

private:
    explicit PresetCoordinator(PresetCoordinatorParts parts);

    // The load command's import of the chosen file.
    PresetActionResult runImport(const std::filesystem::path& path);

    struct ApplyPlan {
        ConfigSnapshot snapshot;
        bool grouped = false;
        std::string edgeToken;
        std::vector<std::pair<std::string, std::string>> materialTokens;
        bool persist = false;
        std::optional<HistoryEntryKind> mintKind;
        std::optional<PresetLoadRecord> loadRecord;
        // The extension bags the apply replaced whose contents changed.
        bool focusChanged = false;
    };

    static platform::Task<void> runApply(std::weak_ptr<PresetCoordinator> weak,
                                         std::int64_t generation, ApplyPlan plan);
    static platform::Task<void> runPersist(std::weak_ptr<PresetCoordinator> weak);
    static platform::Task<void> runMigrationSave(std::weak_ptr<PresetCoordinator> weak);
    static platform::Task<void> runReset(std::weak_ptr<PresetCoordinator> weak,
                                         BarResetScope scope);
    // The re-activation a whole-configuration change ends with.
    static platform::Task<void> reactivateAfterRestore(std::weak_ptr<PresetCoordinator> weak,
                                                       bool focusChanged);
    static platform::Task<void> refreshUnlessDragging(std::shared_ptr<PresetHost> host);
    // The coordinator while it lives and serves a bar that is there; null otherwise.
    static std::shared_ptr<PresetCoordinator>
    servingBar(const std::weak_ptr<PresetCoordinator>& weak);

    bool grouped(const ConfigSnapshot& snapshot) const;
    void moveBadgeSettings();
    void adoptSections(const ConfigSnapshot& snapshot);
    bool applyLoaded(const std::vector<std::uint8_t>& bytes, const std::string& name);
    // What the damaged configuration file set aside at this launch still holds, laid over the
    // default and kept as a retained version (the bar itself goes on with the default), told to
    // the damage ledger; false when nothing of it could be kept.
    bool keepSalvagedConfiguration();
    // The parts of this machine, from the settings window's destinations now.
    std::vector<SharedConfigPart> configurationParts() const;
    // The file as an envelope beside the live one: the live meta, the file's lockfile and
    // configuration.
    static PresetEnvelope fileEnvelope(const SharedConfigDeclaredBags::ImportReading& reading,
                                       const PresetEnvelope& live);
    void pinMultiplicityStyle();
    // A configuration that starts from defaults names the multiplicity style it draws, since a
    // restored one without a style is taken for an older bar's and pinned to the count badge.
    void nameDrawnMultiplicityStyle();
    void migratePlacementSchema();
    void writeConfiguration(const PresetEnvelope& envelope);
    std::optional<std::string> settingText(const std::string& extensionID,
                                           const std::string& key) const;

    PresetCoordinatorParts parts_;
    std::shared_ptr<PresetHost> host_;
    HistoryRetentionPreference historyRetentionPreference_;
    ConfigRecoveryPreference configRecoveryPreference_;

    bool persistScheduled_ = false;
    std::set<StoreWriteFailure> writeFailures_;
    std::optional<StoreWriteProblem> stateWriteProblem_;
    std::optional<StoreWriteProblem> configWriteProblem_;
    std::vector<PresetWarning> launchDropWarnings_;
    std::vector<ClampedChromeValue> launchClampedValues_;
    ConfigRecoveryPolicy::Outcome launchRecoveryOutcome_ =
        ConfigRecoveryPolicy::Outcome::nothingLost();
    std::int64_t applyGeneration_ = 0;
    ApplyFollowUps applyFollowUps_;
    std::optional<platform::TaskCompletion<void>> pendingApplyTask_;
    std::optional<BarMaterial> pinnedMaterial_;
    std::optional<std::string> activePresetName_;
    HistoryPreviewState historyPreview_;
    // Only under the planted fault that keeps a loaded file's words: the words the saves write.
    std::optional<PresetMeta> plantedLoadedWords_;
};

} // namespace vorlane
