// Everything the settings window reads or changes outside its own views: one record of callbacks
// that the program fills when it makes the window. Every callback runs on the main thread. The
// program's callbacks hold what they reach weakly and give a neutral answer once it is gone, so
// the window never keeps the bar alive.
#pragma once

#include "Engine/Commands/DeclaredCommand.h"
#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Contributions/BadgeKindDescriptor.h"
#include "Engine/Surface/GrantGateway.h"
#include "Hosting/Extensions/InstalledExtension.h"
#include "Hosting/History/HistoryEntry.h"
#include "Hosting/Interaction/CompactionStrategyRegistry.h"
#include "Hosting/Interaction/GroupSettingsProjection.h"
#include "Hosting/Interaction/ItemMenuRowVisibility.h"
#include "Hosting/Media/AssetLibraryText.h"
#include "Hosting/Media/BarMediaFormats.h"
#include "Hosting/Settings/SectionOverview.h"
#include "Hosting/Settings/SettingsListRow.h"
#include "Hosting/SharedConfiguration/SharedConfigImportReviewDetail.h"
#include "Hosting/SharedConfiguration/SharedConfigOpeningSelection.h"
#include "Hosting/SharedConfiguration/SharedConfigPart.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// The 72 callbacks, in their declared order, and two answers of the desktop. A retained version is
// named by its identifier text.
struct SettingsHostActions {
    template <class T> using Read = std::function<T()>;
    template <class T> using Write = std::function<void(T)>;
    using Command = std::function<void()>;

    // Presets.
    std::function<void(const std::string& presetID)> applyPreset;
    Read<std::optional<std::string>> presetRead;
    Command savePreset;
    Command loadPreset;
    Command resetArrangement;
    Command resetAllSettings;
    // History.
    Read<std::int64_t> historyRetentionCapRead;
    std::function<std::int64_t(std::int64_t)> historyRetentionCapWrite;
    Read<std::vector<HistoryEntry>> historyEntriesRead;
    Read<std::optional<std::string>> runningBuildRead;
    Read<std::vector<SharedConfigPart>> shareablePartsRead;
    std::function<bool(const std::string& versionID)> previewHistoryEntry;
    std::function<bool(const std::string& versionID)> commitHistoryPreview;
    Command revertHistoryPreview;
    Read<std::optional<std::string>> currentHistoryPreviewID;
    // The General page's toggles.
    Read<bool> launchAtLoginRead;
    std::function<bool(bool)> launchAtLoginWrite;
    Read<bool> hideSystemDockRead;
    std::function<bool(bool)> hideSystemDockWrite;
    Read<bool> dropReportRead;
    Write<bool> dropReportWrite;
    Read<bool> recoverLostConfigRead;
    Write<bool> recoverLostConfigWrite;
    Read<bool> reportConfigRecoveryRead;
    Write<bool> reportConfigRecoveryWrite;
    Read<bool> explainSharedFileRead;
    Write<bool> explainSharedFileWrite;
    Read<SharedConfigOpeningSelection> sharedFileOpeningSelectionRead;
    Write<SharedConfigOpeningSelection> sharedFileOpeningSelectionWrite;
    Read<SharedConfigImportReviewDetail> importReviewDetailRead;
    Write<SharedConfigImportReviewDetail> importReviewDetailWrite;
    Read<bool> keyboardAccessRead;
    Write<bool> keyboardAccessWrite;
    // The program and its updates.
    Command quit;
    Command checkForUpdates;
    Read<bool> automaticUpdateChecksRead;
    Write<bool> automaticUpdateChecksWrite;
    Read<bool> preReleaseChannelRead;
    Write<bool> preReleaseChannelWrite;
    // Media and the media library.
    Read<BarMediaSummary> barMediaSummaryRead;
    // `progress` hears the share done (0 to 1) while a chosen video is converted; `done` the
    // summary once the pick ends.
    std::function<void(std::function<void(BarMediaSummary)> done,
                       std::function<void(double)> progress)>
        chooseBarMedia;
    // Stops the pick under way; its `done` then hears what the bar still wears.
    Command cancelBarMediaPick;
    Read<std::vector<SettingsListRow>> libraryRowsRead;
    std::function<std::vector<SettingsListRow>(const std::string& rowID)> deleteAsset;
    Read<AssetSweepStatus> assetSweepStatusRead;
    // Completes later, on the main thread.
    std::function<void(std::function<void(AssetSweepStatus)> done)> reclaimUnusedMedia;
    Read<bool> reclaimUnusedMediaAutomaticRead;
    Write<bool> reclaimUnusedMediaAutomaticWrite;
    // Setting values, as text.
    std::function<std::optional<std::string>(const std::string& extensionID,
                                             const std::string& key)>
        configRead;
    std::function<void(const std::string& extensionID, const std::string& key,
                       const std::string& value)>
        configWrite;
    Read<std::vector<DeclaredCommand>> declaredCommandsRead;
    // Whether another program holds a combination (its stored text), so the bar never gets it.
    std::function<bool(const std::string& comboText)> shortcutHeldElsewhere;
    // Sections and compaction.
    Read<std::vector<SectionOverviewRow>> sectionOverviewRead;
    std::function<std::vector<SectionOverviewRow>(const std::vector<std::string>& sectionIDs)>
        arrangeSections;
    Command resetSectionOrder;
    std::function<void(const std::string& sectionID, bool compacts)> setSectionCompacts;
    Read<std::vector<CompactionStrategyRow>> compactionRowsRead;
    std::function<std::vector<CompactionStrategyRow>(const std::vector<std::string>& ids)>
        reorderCompaction;
    std::function<void(const std::string& id, bool enabled)> setCompactionEnabled;
    // Focus mode.
    Read<std::vector<SettingsListRow>> focusExclusionRowsRead;
    std::function<void(const std::string& rowID, bool excluded)> setFocusExcluded;
    // Groups and materials.
    Read<std::vector<GroupSettingsProjection::Row>> groupsRowsRead;
    Read<std::vector<PickerOption>> backgroundPickerOptionsRead;
    std::function<std::optional<std::string>(const std::string& groupToken)> groupSurfaceChoiceRead;
    std::function<void(const std::string& groupToken, const std::optional<std::string>& choice)>
        setGroupSurfaceChoice;
    // Badges and item menus.
    Read<std::vector<BadgeKindDescriptor>> badgeKindsRead;
    Read<std::vector<ItemMenuRowDescriptor>> itemMenuRowsRead;
    std::function<void(const std::string& groupToken)> deleteGroup;
    // Grants.
    Read<GrantState> grantStateRead;
    Write<GrantKind> openPrivacyPane;
    // Whether this desktop has what a row of the General page acts on: grants a user gives, a
    // system dock to hide. A row of a facility the desktop lacks is left out (its stored value is
    // kept). Unset: it has.
    Read<bool> desktopAsksForGrants;
    Read<bool> desktopHasSystemDock;
    // Extensions.
    Read<std::vector<InstalledExtension>> installedExtensionsRead;
    std::function<void(bool enabled, const std::string& extensionID)> setExtensionEnabled;
    std::function<void(const std::string& extensionID)> consentExtension;
    std::function<void(const std::string& extensionID)> removeExtension;

    // Where no program serves the window: nothing done for actions, the empty list for list
    // reads (and for `arrangeSections`, `reorderCompaction` and `deleteAsset`), nothing for
    // optional reads, false for Boolean reads except the drop report, the two recovery switches,
    // the shared-file explanation and keyboard access, which answer true; the history cap reads
    // 100 and its write answers the value given, as the login write does; the system dock write
    // answers false; media reads nothing chosen, and the sweep nothing to reclaim. Completions
    // are called before the closure returns. The two desktop answers stay unset.
    static SettingsHostActions inert();
};

} // namespace vorlane
